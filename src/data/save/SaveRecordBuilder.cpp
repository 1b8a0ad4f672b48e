// Builds the progress record from parsed records.
#include "data/save/SaveRecordBuilder.h"

#include "data/save/SaveTypeNames.h"

namespace deadeye {

namespace {

// Walks the parsed records from the root object down and copies what it reaches into a
// GameSaveData, throwing SaveFileError at the first thing that does not fit. Root reads the
// members and hands the collections to GunsDictionary and ModeList; both kinds of dictionary go
// through the one Dictionary template, which reaches UpdateDictionary by way of GunsModel.
// Containers are taken through Claim, which marks them as used, while texts and comparers go
// through Resolve alone. The marks, the text budget and the remembered member positions last for
// one Build.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

GameSaveData SaveRecordBuilder::Build(const StreamRecords& records, std::size_t fileSize) {
    return SaveRecordBuilder(records, fileSize).Root();
}

// No object is marked as used yet. A file of 1000 bytes gets a budget of 2 * 1000 + 4096 = 6096
// bytes of text.
SaveRecordBuilder::SaveRecordBuilder(const StreamRecords& records, std::size_t fileSize)
    : records_(records), claimed_(records.objects.size(), false), textBudget_(2 * fileSize + 4096) {}

void SaveRecordBuilder::Fail(std::uint32_t offset, std::string reason) { throw SaveFileError{offset, std::move(reason)}; }

GameSaveData SaveRecordBuilder::Root() {
    // The header gives a bare id, so it is wrapped as a reference. The root then passes the same
    // existence, class and single-use checks as other objects, and a later container reference
    // back to it fails.
    StreamValue rootReference;
    rootReference.kind = StreamValue::Kind::Reference;
    rootReference.payload = records_.rootId;
    rootReference.offset = 1;  // the root id in the stream header
    const StreamObject& root = ClassObject(rootReference, "the root object", SaveTypeNames::GameSaveData());

    GameSaveData record;
    // The member has to exist even when its value is null: a missing one fails in Member, while a
    // null one leaves the optional empty, which differs from a dictionary without entries.
    const StreamValue& guns = Member(root, "gunsModels", "the root object");
    if (guns.kind != StreamValue::Kind::Null) record.gunsModels = GunsDictionary(guns);
    const StreamValue& modes = Member(root, "modes", "the root object");
    record.modes = modes.kind == StreamValue::Kind::Null ? std::nullopt : std::optional(ModeList(modes));
    record.selectedGun = Int32Member(root, "selectedGun", "the root object");
    record.selectedRifel = Int32Member(root, "selectedRifel", "the root object");
    record.lastSelectedGun = Int32Member(root, "lastSelectedGun", "the root object");
    record.totalLevelsUnlocked = Int32Member(root, "totalLevelsUnlocked", "the root object");
    record.totalLevelsUnlockedAirport = Int32Member(root, "totalLevelsUnlockedAirport", "the root object");
    return record;
}

OrderedDictionary<GunsModelData> SaveRecordBuilder::GunsDictionary(const StreamValue& reference) {
    return Dictionary<GunsModelData>(reference, "the rifle table", [this](const StreamValue& value) { return GunsModel(value); });
}

GunsModelData SaveRecordBuilder::GunsModel(const StreamValue& reference) {
    const StreamObject& model = ClassObject(reference, "a rifle entry", SaveTypeNames::GunsModelData());
    // Unlike gunsModels in the root, update may not be null: the null reference fails in Resolve.
    return GunsModelData{UpdateDictionary(Member(model, "update", "a rifle entry"))};
}

OrderedDictionary<std::int32_t> SaveRecordBuilder::UpdateDictionary(const StreamValue& reference) {
    return Dictionary<std::int32_t>(reference, "an upgrade table", [](const StreamValue& value) {
        // payload is the value only for 32-bit integers. For a reference it is an object id, which
        // would pass for a level without this check.
        if (value.kind != StreamValue::Kind::Primitive || value.primitive != PrimitiveType::Int32) {
            Fail(value.offset, "an upgrade level is not a 32-bit integer");
        }
        return value.payload;
    });
}

// Keeps the entries in array order and lets buildValue turn each value member into a Value. The
// text in what only names the dictionary in messages. ClassObject gets no class name here, so the
// members decide whether an object serves as a dictionary.
template <class Value, class ValueBuilder>
OrderedDictionary<Value> SaveRecordBuilder::Dictionary(const StreamValue& reference, const char* what,
                                                       ValueBuilder buildValue) {
    const StreamObject& dictionary = ClassObject(reference, what);
    std::int32_t version = Int32Member(dictionary, "Version", what);
    std::int32_t tableLength = Int32Member(dictionary, "HashSize", what);
    if (tableLength < 0) Fail(dictionary.offset, std::string(what) + " has a negative table length");
    // Any comparer object is accepted (other runtimes write their own class); it is not kept,
    // since every saved dictionary compares its keys as plain strings.
    const StreamValue& comparer = Member(dictionary, "Comparer", what);
    if (comparer.kind == StreamValue::Kind::Primitive) Fail(comparer.offset, std::string(what) + " has no comparer object");
    // Resolved but not claimed, because several dictionaries may point to the same comparer. A
    // null comparer passes both checks.
    if (comparer.kind == StreamValue::Kind::Reference &&
        Resolve(comparer, "a comparer").kind != StreamObject::Kind::Class) {
        Fail(comparer.offset, std::string(what) + " has a comparer that is not an object");
    }

    auto result = OrderedDictionary<Value>::Restored(version, tableLength);
    // FindMember rather than Member, since a dictionary with a table length of 0 may lack this
    // member altogether.
    const StreamValue* pairs = FindMember(dictionary, "KeyValuePairs");
    if (tableLength == 0) {
        // A dictionary never inserted into carries no entries; entries here would be dropped.
        if (pairs != nullptr && pairs->kind != StreamValue::Kind::Null &&
            ArrayObject(*pairs, "an entry array").length != 0) {
            Fail(pairs->offset, std::string(what) + " has entries but a table length of 0");
        }
        return result;
    }
    if (pairs == nullptr || pairs->kind == StreamValue::Kind::Null) {
        Fail(dictionary.offset, std::string(what) + " has a table but no entry array");
    }
    const StreamObject& entries = ArrayObject(*pairs, "an entry array");
    // Null slots have no value in the records, so a length of 4 with 3 values means one slot is
    // empty.
    if (entries.valueCount != static_cast<std::uint32_t>(entries.length)) {
        Fail(entries.offset, std::string(what) + " has empty slots in its entry array");
    }
    // Sized by the elements that were parsed, not by HashSize, which is only a number the file
    // states.
    result.Reserve(entries.valueCount);
    for (std::uint32_t i = 0; i < entries.valueCount; ++i) {
        const StreamValue& element = Values(entries)[i];
        const StreamObject& entry = ClassObject(element, "a dictionary entry");
        std::string key = Text(Member(entry, "key", "a dictionary entry"), "a dictionary key");
        Value value = buildValue(Member(entry, "value", "a dictionary entry"));
        // RestoreEntry returns false for a repeated key. The key is not moved, because the message
        // still needs it.
        if (!result.RestoreEntry(key, std::move(value))) {
            Fail(element.offset, std::string(what) + " has the key " + Quoted(key) + " twice");
        }
    }
    return result;
}

VersionedList<std::string> SaveRecordBuilder::ModeList(const StreamValue& reference) {
    const char* what = "the mode list";
    const StreamObject& list = ClassObject(reference, what);
    std::int32_t size = Int32Member(list, "_size", what);
    std::int32_t version = Int32Member(list, "_version", what);
    const StreamValue& itemsValue = Member(list, "_items", what);
    if (itemsValue.kind != StreamValue::Kind::Reference) Fail(itemsValue.offset, "the mode list has no item array");
    const StreamObject& items = ArrayObject(itemsValue, "the mode list's item array");
    // The array may have more slots than the list has modes, as with 2 modes in 4 slots, but not
    // fewer.
    if (size < 0 || size > items.length) {
        Fail(list.offset, "the mode list's size " + std::to_string(size) + " does not fit its " +
                              std::to_string(items.length) + " slots");
    }
    auto result = VersionedList<std::string>::Restored(version, items.length);
    // Slots past the size are unused and not kept.
    for (std::uint32_t i = 0; i < items.valueCount && Values(items)[i].index < size; ++i) {
        const StreamValue& item = Values(items)[i];
        // Null slots are left out of the values, so mode i must sit in slot i. With size 3 and
        // only slots 0 and 2 filled, the second value has index 2 instead of 1 and fails here.
        if (item.index != static_cast<std::int32_t>(i)) Fail(items.offset, "the mode list holds a null mode");
        result.RestoreItem(Text(item, "a mode"));
    }
    // Catches nulls at the end, which the loop cannot see: with size 3 and only slots 0 and 1
    // filled, it stops after two modes without an error.
    if (static_cast<std::int32_t>(result.Size()) != size) Fail(items.offset, "the mode list holds a null mode");
    return result;
}

// Looks an object up without marking it, so it can be reached any number of times. The result lies
// inside records_.objects, which Claim relies on.
const StreamObject& SaveRecordBuilder::Resolve(const StreamValue& reference, const char* what) const {
    if (reference.kind == StreamValue::Kind::Null) Fail(reference.offset, std::string(what) + " is null");
    if (reference.kind != StreamValue::Kind::Reference) Fail(reference.offset, std::string(what) + " is not an object");
    const StreamObject* object = records_.Find(reference.payload);
    if (object == nullptr) {
        Fail(reference.offset, std::string(what) + " refers to object " + std::to_string(reference.payload) +
                                   ", which the file does not define");
    }
    return *object;
}

const StreamObject& SaveRecordBuilder::Claim(const StreamValue& reference, const char* what) {
    const StreamObject& object = Resolve(reference, what);
    // The distance from the start of the list is the object's index, which also selects its mark.
    auto position = static_cast<std::size_t>(&object - records_.objects.data());
    if (claimed_[position]) {
        Fail(reference.offset, std::string(what) + " refers to object " + std::to_string(object.id) +
                                   ", which is already used elsewhere in the record");
    }
    // Marked before the caller reads the object's members, so a cycle leads back to a marked
    // object and ends in the failure above instead of endless recursion.
    claimed_[position] = true;
    return object;
}

const StreamObject& SaveRecordBuilder::ClassObject(const StreamValue& reference, const char* what,
                                                   std::string_view className) {
    const StreamObject& object = Claim(reference, what);
    if (object.kind != StreamObject::Kind::Class) Fail(object.offset, std::string(what) + " is not a class object");
    // description has a meaning only for class objects, so the kind is checked first. An empty
    // className accepts a class of any name.
    std::string_view actual = records_.descriptions[object.description].className;
    if (!className.empty() && actual != className) {
        Fail(object.offset, std::string(what) + " is of class " + Quoted(actual) + ", not " + Quoted(className));
    }
    return object;
}

// Claims the array even when the caller only wants its length, so an array can pass through here
// once. The two calls in Dictionary lie on separate paths for that reason.
const StreamObject& SaveRecordBuilder::ArrayObject(const StreamValue& reference, const char* what) {
    const StreamObject& object = Claim(reference, what);
    if (object.kind != StreamObject::Kind::Array) Fail(object.offset, std::string(what) + " is not an array");
    return object;
}

// Returns null when the class lacks the member or the object has too few values for it. The name's
// address and the description pick one of 32 slots; a different pair in the same slot is
// overwritten and searched for again when next asked for, so a collision costs time but does not
// change the result.
const StreamValue* SaveRecordBuilder::FindMember(const StreamObject& object, MemberName name) {
    auto address = reinterpret_cast<std::uintptr_t>(name.text.data());
    KnownPosition& known = knownPositions_[(address / 8 + object.description * 7) % knownPositions_.size()];
    if (known.name != name.text.data() || known.description != object.description) {
        std::span<const MemberDescription> members = records_.Members(records_.descriptions[object.description]);
        // Stored as absent before the search, so a name that is not found is remembered as well.
        known = {name.text.data(), object.description, kAbsent};
        for (std::uint32_t i = 0; i < members.size(); ++i) {
            if (members[i].name == name.text) {
                known.position = i;
                break;
            }
        }
    }
    // kAbsent is the largest 32-bit value and so never below valueCount, which lets one comparison
    // cover both an absent member and a short object.
    return known.position < object.valueCount ? &Values(object)[known.position] : nullptr;
}

const StreamValue& SaveRecordBuilder::Member(const StreamObject& object, MemberName name, const char* what) {
    const StreamValue* value = FindMember(object, name);
    if (value == nullptr) Fail(object.offset, std::string(what) + " has no member " + Quoted(name.text));
    return *value;
}

std::int32_t SaveRecordBuilder::Int32Member(const StreamObject& object, MemberName name, const char* what) {
    const StreamValue& value = Member(object, name, what);
    if (value.kind != StreamValue::Kind::Primitive || value.primitive != PrimitiveType::Int32) {
        Fail(value.offset, "member " + Quoted(name.text) + " of " + what + " is not a 32-bit integer");
    }
    return value.payload;
}

std::string SaveRecordBuilder::Text(const StreamValue& value, const char* what) {
    const StreamObject& object = Resolve(value, what);
    if (object.kind != StreamObject::Kind::String) Fail(value.offset, std::string(what) + " is not a text");
    // Compared before the subtraction, since the unsigned budget would wrap around below 0. With
    // 6096 bytes, a text of 500 bytes can be copied 12 times, leaving 96; the 13th copy fails.
    if (object.text.size() > textBudget_) {
        Fail(value.offset, "the record's texts add up to more than the file could hold");
    }
    textBudget_ -= object.text.size();
    return std::string(object.text);
}

}  // namespace deadeye
