// Builds the progress record from parsed records, checking that every object is what the
// record needs. The record holds its collections by value, so an object that two places refer
// to (and so any cycle) cannot be represented and is refused; only texts and the dictionaries'
// comparer may be shared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/save/GameSaveData.h"
#include "data/save/SaveFileError.h"
#include "data/save/StreamRecords.h"

namespace deadeye {

class SaveRecordBuilder {
public:
    // Throws SaveFileError.
    static GameSaveData Build(const StreamRecords& records, std::size_t fileSize);

private:
    // A member name the builder asks for. Only a literal makes one, so its address stands for
    // its text and look-ups can be remembered by address.
    struct MemberName {
        template <std::size_t Size>
        consteval MemberName(const char (&literal)[Size]) : text(literal, Size - 1) {}
        std::string_view text;
    };
    // Where a name was found in a description's member list (absent: kAbsent).
    struct KnownPosition {
        const char* name = nullptr;
        std::uint32_t description = 0;
        std::uint32_t position = 0;
    };
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;

    SaveRecordBuilder(const StreamRecords& records, std::size_t fileSize);

    GameSaveData Root();
    OrderedDictionary<GunsModelData> GunsDictionary(const StreamValue& reference);
    GunsModelData GunsModel(const StreamValue& reference);
    OrderedDictionary<std::int32_t> UpdateDictionary(const StreamValue& reference);
    VersionedList<std::string> ModeList(const StreamValue& reference);

    // The dictionary's counters and its entry objects (empty when it has no table).
    template <class Value, class ValueBuilder>
    OrderedDictionary<Value> Dictionary(const StreamValue& reference, const char* what, ValueBuilder buildValue);

    // The object a reference leads to, taken for this one use: a second use fails.
    const StreamObject& Claim(const StreamValue& reference, const char* what);
    const StreamObject& Resolve(const StreamValue& reference, const char* what) const;
    const StreamObject& ClassObject(const StreamValue& reference, const char* what, std::string_view className = {});
    const StreamObject& ArrayObject(const StreamValue& reference, const char* what);

    const StreamValue& Member(const StreamObject& object, MemberName name, const char* what);
    const StreamValue* FindMember(const StreamObject& object, MemberName name);
    std::int32_t Int32Member(const StreamObject& object, MemberName name, const char* what);
    std::string Text(const StreamValue& value, const char* what);
    const StreamValue* Values(const StreamObject& object) const { return records_.values.data() + object.firstValue; }

    [[noreturn]] static void Fail(std::uint32_t offset, std::string reason);

    const StreamRecords& records_;
    std::vector<bool> claimed_;
    // Texts may be shared, so copying them is budgeted against the file's size.
    std::size_t textBudget_;
    // Objects of one class share their description, so each name is searched for once per
    // description rather than once per object.
    std::array<KnownPosition, 32> knownPositions_{};
};

}  // namespace deadeye
