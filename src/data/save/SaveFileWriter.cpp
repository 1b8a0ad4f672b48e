// Writes a progress record as the binary object graph the save file holds.
#include "data/save/SaveFileWriter.h"

#include "data/save/SaveTypeNames.h"

namespace deadeye {

namespace {

using Member = SaveFileWriter::Member;

Member Int32Member(std::string name) { return Member{std::move(name), BinaryType::Primitive, PrimitiveType::Int32, {}}; }
Member SystemClassMember(std::string name, std::string className) {
    return Member{std::move(name), BinaryType::SystemClass, PrimitiveType::Int32, std::move(className)};
}
Member PlainMember(std::string name, BinaryType type) { return Member{std::move(name), type, PrimitiveType::Int32, {}}; }

const std::vector<Member>& RootMembers() {
    static const std::vector<Member> members = {
        SystemClassMember("gunsModels", SaveTypeNames::GunsDictionary()),
        SystemClassMember("modes", SaveTypeNames::ModeList()),
        Int32Member("selectedGun"),
        Int32Member("selectedRifel"),
        Int32Member("lastSelectedGun"),
        Int32Member("totalLevelsUnlocked"),
        Int32Member("totalLevelsUnlockedAirport"),
    };
    return members;
}

std::vector<Member> DictionaryMembers(const std::string& entryArrayClass) {
    std::vector<Member> members = {Int32Member("Version"), SystemClassMember("Comparer", SaveTypeNames::Comparer()),
                                   Int32Member("HashSize")};
    if (!entryArrayClass.empty()) members.push_back(SystemClassMember("KeyValuePairs", entryArrayClass));
    return members;
}

const std::vector<Member>& GunsDictionaryMembers() {
    static const std::vector<Member> members = DictionaryMembers(SaveTypeNames::GunsEntryArray());
    return members;
}
const std::vector<Member>& UpdateDictionaryMembers() {
    static const std::vector<Member> members = DictionaryMembers(SaveTypeNames::UpdateEntryArray());
    return members;
}
// A dictionary that was never inserted into has no entry array.
const std::vector<Member>& EmptyDictionaryMembers() {
    static const std::vector<Member> members = DictionaryMembers({});
    return members;
}

const std::vector<Member>& GunsEntryMembers() {
    static const std::vector<Member> members = {
        PlainMember("key", BinaryType::String),
        Member{"value", BinaryType::Class, PrimitiveType::Int32, SaveTypeNames::GunsModelData()},
    };
    return members;
}
const std::vector<Member>& UpdateEntryMembers() {
    static const std::vector<Member> members = {PlainMember("key", BinaryType::String), Int32Member("value")};
    return members;
}

const std::vector<Member>& ModeListMembers() {
    static const std::vector<Member> members = {PlainMember("_items", BinaryType::StringArray), Int32Member("_size"),
                                                Int32Member("_version")};
    return members;
}

const std::vector<Member>& GunsModelMembers() {
    static const std::vector<Member> members = {SystemClassMember("update", SaveTypeNames::UpdateDictionary())};
    return members;
}

const std::vector<Member>& NoMembers() {
    static const std::vector<Member> members;
    return members;
}

// The one comparer object that every dictionary refers to.
const char kComparerObject = 0;
// Stands for the library name's entry in the id table.
const char kLibraryObject = 0;

}  // namespace

std::vector<std::uint8_t> SaveFileWriter::Encode(const GameSaveData& record) { return SaveFileWriter(record).Run(); }

std::vector<std::uint8_t> SaveFileWriter::Run() {
    std::int32_t rootId = IdOf({&record_, Kind::Root}).first;
    out_.Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    out_.Int32(rootId);
    out_.Int32(-1);  // header id: no headers follow
    out_.Int32(1);   // format version 1.0
    out_.Int32(0);
    queue_.push_back({{&record_, Kind::Root}, rootId});
    while (!queue_.empty()) {
        Pending next = queue_.front();
        queue_.pop_front();
        WriteObject(next);
    }
    out_.Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return out_.Take();
}

std::pair<std::int32_t, bool> SaveFileWriter::IdOf(Identity identity) {
    if (hasPrevious_ && identity == previous_) return {previousId_, false};
    std::int32_t candidate = nextId_++;
    auto [found, isNew] = ids_.try_emplace(identity, candidate);
    previous_ = identity;
    previousId_ = found->second;
    hasPrevious_ = true;
    return {found->second, isNew};
}

// Equal texts share one object: the part keys are shared constants of the game, so the
// runtime writes such a text once and refers to it afterwards.
std::pair<std::int32_t, bool> SaveFileWriter::TextId(const std::string& text) {
    auto stored = textIds_.find(text);
    if (stored == textIds_.end()) stored = textIds_.emplace(text, 0).first;
    Identity identity{&stored->first, Kind::Text};
    if (hasPrevious_ && identity == previous_) return {previousId_, false};
    std::int32_t candidate = nextId_++;
    bool isNew = stored->second == 0;
    if (isNew) stored->second = candidate;
    previous_ = identity;
    previousId_ = stored->second;
    hasPrevious_ = true;
    return {stored->second, isNew};
}

void SaveFileWriter::Reference(Identity identity) {
    auto [id, isNew] = IdOf(identity);
    if (isNew) queue_.push_back({identity, id});
    out_.Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    out_.Int32(id);
}

void SaveFileWriter::WriteObject(const Pending& pending) {
    const void* address = pending.identity.address;
    switch (pending.identity.kind) {
        case Kind::Root:
            WriteRoot(pending.id);
            break;
        case Kind::GunsDictionary:
            WriteDictionary(*static_cast<const OrderedDictionary<GunsModelData>*>(address), pending.id,
                            SaveTypeNames::GunsDictionary(), GunsDictionaryMembers(), Kind::GunsEntries);
            break;
        case Kind::UpdateDictionary:
            WriteDictionary(*static_cast<const OrderedDictionary<std::int32_t>*>(address), pending.id,
                            SaveTypeNames::UpdateDictionary(), UpdateDictionaryMembers(), Kind::UpdateEntries);
            break;
        case Kind::GunsEntries:
            WriteGunsEntries(*static_cast<const OrderedDictionary<GunsModelData>*>(address), pending.id);
            break;
        case Kind::UpdateEntries:
            WriteUpdateEntries(*static_cast<const OrderedDictionary<std::int32_t>*>(address), pending.id);
            break;
        case Kind::ModeList:
            WriteModeList(*static_cast<const VersionedList<std::string>*>(address), pending.id);
            break;
        case Kind::ModeItems:
            WriteModeItems(*static_cast<const VersionedList<std::string>*>(address), pending.id);
            break;
        case Kind::GunsModel:
            WriteGunsModel(*static_cast<const GunsModelData*>(address), pending.id);
            break;
        case Kind::Comparer:
            ClassHeader(pending.id, SaveTypeNames::Comparer(), NoMembers(), 0);
            break;
        case Kind::Library:
        case Kind::Text:
            break;  // written where first used, never queued
    }
}

void SaveFileWriter::ClassHeader(std::int32_t id, const std::string& className, const std::vector<Member>& members,
                                 std::int32_t libraryId) {
    auto written = classes_.find(className);
    if (written != classes_.end() && *written->second.members == members) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
        out_.Int32(id);
        out_.Int32(written->second.id);
        return;
    }
    out_.Byte(static_cast<std::uint8_t>(libraryId != 0 ? RecordType::ClassWithMembersAndTypes
                                                       : RecordType::SystemClassWithMembersAndTypes));
    out_.Int32(id);
    out_.Text(className);
    out_.Int32(static_cast<std::int32_t>(members.size()));
    for (const Member& member : members) out_.Text(member.name);
    for (const Member& member : members) out_.Byte(static_cast<std::uint8_t>(member.type));
    for (const Member& member : members) {
        if (member.type == BinaryType::Primitive) out_.Byte(static_cast<std::uint8_t>(member.primitive));
        if (member.type == BinaryType::SystemClass) out_.Text(member.className);
        if (member.type == BinaryType::Class) {
            out_.Text(member.className);
            out_.Int32(libraryId_);
        }
    }
    if (libraryId != 0) out_.Int32(libraryId);
    // Only the first description of a name is kept for sharing, as the standard formatter does.
    if (written == classes_.end()) classes_.emplace(className, WrittenClass{id, &members});
}

void SaveFileWriter::Text(const std::string& text) {
    auto [id, isNew] = TextId(text);
    if (!isNew) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
        out_.Int32(id);
        return;
    }
    out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    out_.Int32(id);
    out_.Text(text);
}

void SaveFileWriter::Nulls(std::int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        out_.Byte(static_cast<std::uint8_t>(count));
    } else {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        out_.Int32(count);
    }
}

void SaveFileWriter::WriteRoot(std::int32_t id) {
    libraryId_ = IdOf({&kLibraryObject, Kind::Library}).first;
    out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    out_.Int32(libraryId_);
    out_.Text(SaveTypeNames::Library());

    ClassHeader(id, SaveTypeNames::GameSaveData(), RootMembers(), libraryId_);
    if (record_.gunsModels) {
        Reference({&*record_.gunsModels, Kind::GunsDictionary});
    } else {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    }
    if (record_.modes) {
        Reference({&*record_.modes, Kind::ModeList});
    } else {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    }
    out_.Int32(record_.selectedGun);
    out_.Int32(record_.selectedRifel);
    out_.Int32(record_.lastSelectedGun);
    out_.Int32(record_.totalLevelsUnlocked);
    out_.Int32(record_.totalLevelsUnlockedAirport);
}

template <class Value>
void SaveFileWriter::WriteDictionary(const OrderedDictionary<Value>& dictionary, std::int32_t id,
                                     const std::string& className, const std::vector<Member>& withEntries,
                                     Kind entriesKind) {
    bool hasTable = dictionary.BucketLength() != 0;
    ClassHeader(id, className, hasTable ? withEntries : EmptyDictionaryMembers(), 0);
    out_.Int32(dictionary.Version());
    Reference({&kComparerObject, Kind::Comparer});
    out_.Int32(dictionary.BucketLength());
    if (hasTable) Reference({&dictionary, entriesKind});
}

void SaveFileWriter::EntryArrayHeader(std::int32_t id, std::size_t length, const std::string& entryClass) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    out_.Int32(id);
    out_.Byte(kSingleArray);
    out_.Int32(1);  // rank
    out_.Int32(static_cast<std::int32_t>(length));
    out_.Byte(static_cast<std::uint8_t>(BinaryType::SystemClass));
    out_.Text(entryClass);
}

void SaveFileWriter::WriteGunsEntries(const OrderedDictionary<GunsModelData>& dictionary, std::int32_t id) {
    EntryArrayHeader(id, dictionary.Size(), SaveTypeNames::GunsEntry());
    for (const auto& [key, model] : dictionary.Entries()) {
        ClassHeader(ValueTypeId(), SaveTypeNames::GunsEntry(), GunsEntryMembers(), 0);
        Text(key);
        Reference({&model, Kind::GunsModel});
    }
}

void SaveFileWriter::WriteUpdateEntries(const OrderedDictionary<std::int32_t>& dictionary, std::int32_t id) {
    EntryArrayHeader(id, dictionary.Size(), SaveTypeNames::UpdateEntry());
    for (const auto& [key, level] : dictionary.Entries()) {
        ClassHeader(ValueTypeId(), SaveTypeNames::UpdateEntry(), UpdateEntryMembers(), 0);
        Text(key);
        out_.Int32(level);
    }
}

void SaveFileWriter::WriteModeList(const VersionedList<std::string>& list, std::int32_t id) {
    ClassHeader(id, SaveTypeNames::ModeList(), ModeListMembers(), 0);
    Reference({&list, Kind::ModeItems});
    out_.Int32(static_cast<std::int32_t>(list.Size()));
    out_.Int32(list.Version());
}

void SaveFileWriter::WriteModeItems(const VersionedList<std::string>& list, std::int32_t id) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
    out_.Int32(id);
    out_.Int32(list.Capacity());
    for (const std::string& mode : list.Items()) Text(mode);
    Nulls(list.Capacity() - static_cast<std::int32_t>(list.Size()));
}

void SaveFileWriter::WriteGunsModel(const GunsModelData& model, std::int32_t id) {
    ClassHeader(id, SaveTypeNames::GunsModelData(), GunsModelMembers(), libraryId_);
    Reference({&model.update, Kind::UpdateDictionary});
}

}  // namespace deadeye
