// A text file of input for driving the game without a person: one command a line, `#`
// starting a comment, words split by blanks and "double quotes" holding a word with blanks
// (\" and \\ inside them for a quote and a backslash). Every line is checked when the script
// is read, so that a mistake is reported before anything runs.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScriptCommand.h"

namespace deadeye {

class InputScript {
public:
    // The script in text, named `file` in messages; nothing, with one "FILE:LINE: reason"
    // for every line that cannot be read, when any line is wrong.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& file,
                                            std::vector<std::string>& errors);
    // Reads and parses the file at path; every message goes to `report`, one a line.
    static std::optional<InputScript> Load(const std::string& path, std::ostream& report);

    const std::string& file() const { return file_; }
    const std::vector<InputScriptCommand>& commands() const { return commands_; }
    // "FILE:LINE: reason", the form every message about a line takes.
    std::string Where(const InputScriptCommand& command) const;

private:
    std::string file_;
    std::vector<InputScriptCommand> commands_;
};

}  // namespace deadeye
