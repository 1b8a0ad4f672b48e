// Reading input scripts line by line.
#include "app/InputScript.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/log/PrintableText.h"

namespace deadeye {

namespace {

using Kind = InputScriptCommand::Kind;

// Turns script text into checked commands. Load reads the file and hands its text to Parse, which
// takes it line by line: SplitWords cuts a line into words, the command table gives the kind and
// the number of words allowed, and ReadArguments converts those words into the command's fields.
// An error is a non-empty string, passed up to Parse, which puts the file and line before it and
// reads on. One bad line is enough for no script to be returned. A word remembers whether it was
// quoted, since quoting turns a target into a label and bars a word from being a number or a
// command.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; a word starting with # begins the comment. False with the
// reason for an unfinished quote.
bool SplitWords(const std::string& line, std::vector<Word>& words, std::string& written, std::string& error) {
    std::size_t i = 0, end = line.size();
    while (i < end) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        const std::size_t start = i;
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            for (++i;; ++i) {
                if (i >= end) {
                    error = "the quote is not closed";
                    return false;
                }
                if (line[i] == '"') break;
                if (line[i] == '\\' && i + 1 < end && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                word.text += line[i];
            }
            ++i;
            // Refuses "a"b instead of splitting it into two words or joining it into one.
            if (i < end && line[i] != ' ' && line[i] != '\t') {
                error = "a quoted word must end at a blank";
                return false;
            }
        } else {
            while (i < end && line[i] != ' ' && line[i] != '\t') word.text += line[i++];
        }
        // Built from the source text, so quotes and backslashes stay while runs of blanks shrink
        // to one: `wait   2  # pause` becomes `wait 2`.
        if (!written.empty()) written += ' ';
        written += line.substr(start, i - start);
        words.push_back(std::move(word));
    }
    return true;
}

// A decimal number, the whole word, that a float holds (positions, deltas and slider values
// become floats).
bool ReadNumber(const Word& word, double& value) {
    if (word.quoted || word.text.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an older value would
    // refuse a good number.
    errno = 0;
    char* stop = nullptr;
    value = std::strtod(word.text.c_str(), &stop);
    // The stop test refuses trailing text such as 2s, isfinite refuses inf and nan, and the last
    // bound refuses 1e39, which fits a double but not a float.
    return errno == 0 && *stop == '\0' && std::isfinite(value) && std::abs(value) <= FLT_MAX;
}

// Base 10 only, the whole word, with both bounds included; a quoted word is refused even if it
// holds digits. On false, value may already be overwritten.
bool ReadInteger(const Word& word, long min, long max, long& value) {
    if (word.quoted || word.text.empty()) return false;
    errno = 0;
    char* stop = nullptr;
    value = std::strtol(word.text.c_str(), &stop, 10);
    return errno == 0 && *stop == '\0' && value >= min && value <= max;
}

// One row of the command table; usage is the text shown after "expected " when the word count is
// wrong.
struct Syntax {
    Kind kind;
    std::size_t least, most;  // words after the command
    const char* usage;
};

// Built on the first call and shared by later ones. The least count is what lets ReadArguments
// index words without checking, so the two must change together.
const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> commands{
        {"wait", {Kind::Wait, 1, 1, "wait SECONDS"}},
        {"click", {Kind::Click, 1, 1, "click TARGET"}},
        {"swipe", {Kind::Swipe, 2, 2, "swipe DX DY"}},
        {"slider", {Kind::Slider, 2, 2, "slider TARGET VALUE"}},
        {"fire", {Kind::Fire, 0, 0, "fire"}},
        {"until-active", {Kind::UntilActive, 1, 2, "until-active TARGET [SECONDS]"}},
        {"expect-active", {Kind::ExpectActive, 1, 1, "expect-active TARGET"}},
        {"expect-pref", {Kind::ExpectPref, 2, 2, "expect-pref KEY VALUE"}},
        {"bot", {Kind::Bot, 0, 0, "bot"}},
        {"pointer", {Kind::Pointer, 2, 4, "pointer down|move|up ID X Y, or pointer cancel ID"}},
        {"wheel", {Kind::Wheel, 3, 3, "wheel X Y STEPS"}},
        {"frame", {Kind::Frame, 0, 1, "frame [SECONDS]"}},
        {"screen", {Kind::Screen, 2, 2, "screen WIDTH HEIGHT"}},
    };
    return commands;
}

// Reads the words after the command into it; the reason when they do not fit.
std::string ReadArguments(InputScriptCommand& command, const std::vector<Word>& words) {
    // Appends to numbers, so the order of the calls below fixes the order in which a command's
    // numbers are found later.
    auto number = [&](std::size_t at, const char* what) -> std::string {
        double value = 0;
        if (!ReadNumber(words[at], value)) return std::string(what) + " must be a number, not " + words[at].text;
        command.numbers.push_back(value);
        return "";
    };
    auto seconds = [&](std::size_t at) -> std::string {
        if (std::string error = number(at, "SECONDS"); !error.empty()) return error;
        // back() is the value that number() has just appended.
        return command.numbers.back() < 0 ? "SECONDS must not be negative, not " + words[at].text : "";
    };
    auto target = [&](bool labelAllowed) -> std::string {
        command.target = words[1].text;
        command.label = words[1].quoted;
        if (command.target.empty()) return "TARGET must not be empty";
        if (command.label && !labelAllowed) return "TARGET must be a scene path here, not a quoted label";
        return "";
    };
    std::string error;
    switch (command.kind) {
    case Kind::Wait: return seconds(1);
    case Kind::Click:
    case Kind::ExpectActive: return target(true);
    case Kind::UntilActive:
        if (!(error = target(true)).empty()) return error;
        return words.size() > 2 ? seconds(2) : "";
    case Kind::Swipe:
        if (!(error = number(1, "DX")).empty()) return error;
        return number(2, "DY");
    case Kind::Slider:
        if (!(error = target(false)).empty()) return error;
        return number(2, "VALUE");
    case Kind::ExpectPref:
        command.key = words[1].text;
        command.value = words[2].text;
        return command.key.empty() ? "KEY must not be empty" : "";
    case Kind::Pointer: {
        static const std::map<std::string, PointerInput::Phase> phases{{"down", PointerInput::Phase::Down},
                                                                       {"move", PointerInput::Phase::Move},
                                                                       {"up", PointerInput::Phase::Up},
                                                                       {"cancel", PointerInput::Phase::Cancel}};
        auto phase = phases.find(words[1].text);
        if (phase == phases.end()) return "the pointer must go down, move, up or cancel, not " + words[1].text;
        command.phase = phase->second;
        // These counts include the command itself: `pointer cancel 1` is 3 words, `pointer down 1
        // 40 50` is 5. The table allows 2 to 4 arguments for both forms, so `pointer down 1 40`
        // gets past it and is refused here.
        const std::size_t wanted = command.phase == PointerInput::Phase::Cancel ? 3 : 5;
        if (words.size() != wanted)
            return command.phase == PointerInput::Phase::Cancel ? "pointer cancel takes only the ID"
                                                                : "pointer " + words[1].text + " takes ID X Y";
        long id = 0;
        // The int bounds keep the cast below from changing the value.
        if (!ReadInteger(words[2], INT_MIN, INT_MAX, id)) return "ID must be a whole number";
        command.pointerId = static_cast<int>(id);
        if (wanted == 3) return "";
        if (!(error = number(3, "X")).empty()) return error;
        return number(4, "Y");
    }
    case Kind::Wheel:
        for (std::size_t at = 1; at <= 3; ++at)
            if (!(error = number(at, at == 1 ? "X" : at == 2 ? "Y" : "STEPS")).empty()) return error;
        return "";
    case Kind::Frame: return words.size() > 1 ? seconds(1) : "";
    case Kind::Screen:
        for (std::size_t at = 1; at <= 2; ++at) {
            long size = 0;
            if (!ReadInteger(words[at], 1, 1 << 16, size))
                return std::string(at == 1 ? "WIDTH" : "HEIGHT") + " must be a whole number of pixels from 1 to 65536, not " +
                       words[at].text;
            command.numbers.push_back(static_cast<double>(size));
        }
        return "";
    case Kind::Fire:
    case Kind::Bot: return "";
    }
    // Every kind returns inside the switch; this gives the function a result after it.
    return "";
}

}  // namespace

// Gives only FILE:LINE; Parse adds the colon and the reason.
std::string InputScript::Where(const InputScriptCommand& command) const {
    return file_ + ":" + std::to_string(command.line);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file,
                                              std::vector<std::string>& errors) {
    InputScript script;
    script.file_ = file;
    std::istringstream lines(text);
    std::string line;
    // The caller's list may already hold messages, so success means that it has not grown, not
    // that it is empty.
    const std::size_t errorsBefore = errors.size();
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline removes only the \n, so a line ending in \r\n would otherwise leave \r in its
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        InputScriptCommand command;
        command.line = number;
        std::vector<Word> words;
        std::string error;
        // A blank or comment-only line gives neither words nor an error, so it adds nothing but
        // still counts in the line numbers.
        if (SplitWords(line, words, command.written, error) && !words.empty()) {
            // No command has an empty name, so a quoted first word is refused as unknown, even
            // "fire".
            auto syntax = Commands().find(words.front().quoted ? "" : words.front().text);
            if (syntax == Commands().end()) {
                error = "unknown command " + words.front().text;
            } else {
                command.kind = syntax->second.kind;
                const std::size_t given = words.size() - 1;
                if (given < syntax->second.least || given > syntax->second.most)
                    error = std::string("expected ") + syntax->second.usage;
                else
                    error = ReadArguments(command, words);
            }
        }
        if (!error.empty()) errors.push_back(PrintableText::Of(script.Where(command) + ": " + error));
        else if (!words.empty()) script.commands_.push_back(std::move(command));
    }
    // Tested after the last line, so one reading reports every bad line.
    if (errors.size() != errorsBefore) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::ostream& report) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Tests the file stream, not the text stream. An empty file marks only the latter as failed,
    // so it still parses, to a script without commands.
    if (!in) {
        report << PrintableText::Of(path + ": cannot read the script: " + std::strerror(errno)) << "\n";
        return std::nullopt;
    }
    std::vector<std::string> errors;
    std::optional<InputScript> script = Parse(text.str(), path, errors);
    for (const std::string& e : errors) report << e << "\n";
    return script;
}

}  // namespace deadeye
