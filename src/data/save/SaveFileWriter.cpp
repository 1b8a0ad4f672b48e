// Writes a progress record as the binary object graph the save file holds.
#include "data/save/SaveFileWriter.h"

#include "data/save/SaveTypeNames.h"

namespace deadeye {

namespace {

using Member = ClassDescriptionBytes::Member;

// Turns one progress record into a stream of numbered records, breadth first. Run queues the root,
// and WriteObject picks the method for each queued kind. Nested objects go out through Reference,
// which writes their id and queues them for later, while texts and dictionary entries are written
// in place. The static descriptions fix the order of members, and the methods must write the
// values in that same order. IdOf and TextId draw on one counter, so the order of calls shapes the
// bytes. The queue holds addresses into the record, which must not change until Run returns.
Member Int32Member(std::string name) { return Member{std::move(name), BinaryType::Primitive, PrimitiveType::Int32, {}}; }
Member SystemClassMember(std::string name, std::string className) {
    return Member{std::move(name), BinaryType::SystemClass, PrimitiveType::Int32, std::move(className)};
}
Member PlainMember(std::string name, BinaryType type) { return Member{std::move(name), type, PrimitiveType::Int32, {}}; }

// The members stand in the order in which WriteRoot writes their values, which carry no names of
// their own. The description is static because ClassHeader recognises a repeated one by its
// address.
const ClassDescriptionBytes& RootDescription() {
    static const ClassDescriptionBytes description(SaveTypeNames::GameSaveData(),
                                                   {
                                                       SystemClassMember("gunsModels", SaveTypeNames::GunsDictionary()),
                                                       SystemClassMember("modes", SaveTypeNames::ModeList()),
                                                       Int32Member("selectedGun"),
                                                       Int32Member("selectedRifel"),
                                                       Int32Member("lastSelectedGun"),
                                                       Int32Member("totalLevelsUnlocked"),
                                                       Int32Member("totalLevelsUnlockedAirport"),
                                                   },
                                                   true);
    return description;
}

// A dictionary that was never inserted into has no entry array (entryArrayClass empty).
ClassDescriptionBytes DictionaryDescription(const std::string& className, const std::string& entryArrayClass) {
    std::vector<Member> members = {Int32Member("Version"), SystemClassMember("Comparer", SaveTypeNames::Comparer()),
                                   Int32Member("HashSize")};
    if (!entryArrayClass.empty()) members.push_back(SystemClassMember("KeyValuePairs", entryArrayClass));
    // Both variants of a dictionary must report the same name object, because ClassHeader matches
    // class names by address, not by text.
    return ClassDescriptionBytes(className, members, false);
}

const ClassDescriptionBytes& GunsDictionaryDescription() {
    static const ClassDescriptionBytes description =
        DictionaryDescription(SaveTypeNames::GunsDictionary(), SaveTypeNames::GunsEntryArray());
    return description;
}
const ClassDescriptionBytes& EmptyGunsDictionaryDescription() {
    static const ClassDescriptionBytes description = DictionaryDescription(SaveTypeNames::GunsDictionary(), {});
    return description;
}
const ClassDescriptionBytes& UpdateDictionaryDescription() {
    static const ClassDescriptionBytes description =
        DictionaryDescription(SaveTypeNames::UpdateDictionary(), SaveTypeNames::UpdateEntryArray());
    return description;
}
const ClassDescriptionBytes& EmptyUpdateDictionaryDescription() {
    static const ClassDescriptionBytes description = DictionaryDescription(SaveTypeNames::UpdateDictionary(), {});
    return description;
}

// The entry itself is a system class, but its value is declared as Class because GunsModelData
// belongs to the game library.
const ClassDescriptionBytes& GunsEntryDescription() {
    static const ClassDescriptionBytes description(
        SaveTypeNames::GunsEntry(),
        {PlainMember("key", BinaryType::String),
         Member{"value", BinaryType::Class, PrimitiveType::Int32, SaveTypeNames::GunsModelData()}},
        false);
    return description;
}
const ClassDescriptionBytes& UpdateEntryDescription() {
    static const ClassDescriptionBytes description(SaveTypeNames::UpdateEntry(),
                                                   {PlainMember("key", BinaryType::String), Int32Member("value")}, false);
    return description;
}

// The _items array spans the whole capacity, so _size is needed to tell used slots from the nulls
// at the end.
const ClassDescriptionBytes& ModeListDescription() {
    static const ClassDescriptionBytes description(
        SaveTypeNames::ModeList(),
        {PlainMember("_items", BinaryType::StringArray), Int32Member("_size"), Int32Member("_version")}, false);
    return description;
}

const ClassDescriptionBytes& GunsModelDescription() {
    static const ClassDescriptionBytes description(
        SaveTypeNames::GunsModelData(), {SystemClassMember("update", SaveTypeNames::UpdateDictionary())}, true);
    return description;
}

const ClassDescriptionBytes& ComparerDescription() {
    static const ClassDescriptionBytes description(SaveTypeNames::Comparer(), {}, false);
    return description;
}

// The one comparer object that every dictionary refers to.
const char kComparerObject = 0;
// Stands for the library name's entry in the id table.
const char kLibraryObject = 0;

// Room for the file of a record with this many rifles and modes, so that it is written
// without growing.
std::size_t ExpectedSize(const GameSaveData& record) {
    // An absent dictionary or list counts as 0. For example, 10 rifles and 4 modes give 2560 +
    // 2560 + 128 = 5248 bytes.
    std::size_t rifles = record.gunsModels ? record.gunsModels->Size() : 0;
    std::size_t modes = record.modes ? record.modes->Size() : 0;
    return 2560 + 256 * rifles + 32 * modes;
}

}  // namespace

std::vector<std::uint8_t> SaveFileWriter::Encode(const GameSaveData& record) { return SaveFileWriter(record).Run(); }

SaveFileWriter::SaveFileWriter(const GameSaveData& record) : record_(record) {
    out_.Reserve(ExpectedSize(record));
    // At most one entry is kept per class name, and the descriptions above use eight names.
    classes_.reserve(10);
    queue_.reserve(64);
}

std::vector<std::uint8_t> SaveFileWriter::Run() {
    std::int32_t rootId = IdOf({&record_, Kind::Root}).first;
    out_.Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    out_.Int32(rootId);
    out_.Int32(-1);  // header id: no headers follow
    out_.Int32(1);   // format version 1.0
    out_.Int32(0);
    // Queued directly, because Reference would also write a MemberReference record, and the header
    // already names the root's id.
    queue_.push_back({{&record_, Kind::Root}, rootId});
    // Written breadth first; an entry may queue more while the loop runs.
    while (queueHead_ < queue_.size()) {
        // A copy, since WriteObject may grow queue_ and move its elements while next is still in
        // use.
        Pending next = queue_[queueHead_++];
        WriteObject(next);
    }
    out_.Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return out_.Take();
}

// Numbers an object and tells whether it still has to be written. Only an immediate repeat and the
// comparer are recognised; any other object asked for again later would get a second id and be
// written twice, so it must be referenced from one place only.
std::pair<std::int32_t, bool> SaveFileWriter::IdOf(Identity identity) {
    if (identity == previous_) return {previousId_, false};
    // Drawn even if the comparer already has an id, which leaves a gap: with nextId_ at 9 and the
    // comparer known as 5, a call after some other object returns 5, and the next new object gets
    // 10.
    std::int32_t id = nextId_++;
    bool isNew = true;
    if (identity.kind == Kind::Comparer) {
        // Here 0 means that the comparer has no id yet, so the counter must never hand out 0.
        isNew = comparerId_ == 0;
        if (isNew) {
            comparerId_ = id;
        } else {
            id = comparerId_;
        }
    }
    previous_ = identity;
    previousId_ = id;
    return {id, isNew};
}

// Equal texts share one object: the part keys are shared constants of the game, so the
// runtime writes such a text once and refers to it afterwards.
std::pair<std::int32_t, bool> SaveFileWriter::TextId(const std::string& text) {
    // The stored key's address is the identity, since equal texts may be separate string objects.
    // previous_ keeps that address, so the map must not move its keys.
    auto stored = textIds_.try_emplace(text, 0).first;
    Identity identity{&stored->first, Kind::Text};
    if (identity == previous_) return {previousId_, false};
    // A repeated text uses up a number too, unless it directly follows itself. With nextId_ at 5,
    // the texts A, B, A get 5, 6 and 5, and the next new object gets 8.
    std::int32_t candidate = nextId_++;
    bool isNew = stored->second == 0;
    if (isNew) stored->second = candidate;
    previous_ = identity;
    previousId_ = stored->second;
    return {stored->second, isNew};
}

// Writes the reference ahead of its object, which follows under the same id once Run reaches it in
// the queue. Queuing only new ids keeps the comparer, shared by the dictionaries, from being
// written more than once.
void SaveFileWriter::Reference(Identity identity) {
    auto [id, isNew] = IdOf(identity);
    if (isNew) queue_.push_back({identity, id});
    out_.Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    out_.Int32(id);
}

void SaveFileWriter::WriteObject(const Pending& pending) {
    const void* address = pending.identity.address;
    // The kind alone tells what type the address has, so each cast must match what Reference was
    // given for that kind. A dictionary and its entries, or a list and its items, share one
    // address and differ only in kind.
    switch (pending.identity.kind) {
        case Kind::Root:
            WriteRoot(pending.id);
            break;
        case Kind::GunsDictionary:
            WriteDictionary(*static_cast<const OrderedDictionary<GunsModelData>*>(address), pending.id,
                            GunsDictionaryDescription(), EmptyGunsDictionaryDescription(), Kind::GunsEntries);
            break;
        case Kind::UpdateDictionary:
            WriteDictionary(*static_cast<const OrderedDictionary<std::int32_t>*>(address), pending.id,
                            UpdateDictionaryDescription(), EmptyUpdateDictionaryDescription(), Kind::UpdateEntries);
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
            ClassHeader(pending.id, ComparerDescription());
            break;
        case Kind::Library:
        case Kind::Text:
            break;  // written where first used, never queued
    }
}

void SaveFileWriter::ClassHeader(std::int32_t id, const ClassDescriptionBytes& description) {
    // Descriptions are told apart by their name's identity: each name is one constant.
    const WrittenClass* written = nullptr;
    for (const WrittenClass& candidate : classes_) {
        if (candidate.className == &description.ClassName()) written = &candidate;
    }
    // The short form needs the very same description, not just the same name. If the first update
    // dictionary has entries and id 20, later ones with entries refer to 20, while each one
    // without entries writes its description in full.
    if (written != nullptr && written->description == &description) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
        out_.Int32(id);
        out_.Int32(written->id);
        return;
    }
    out_.Byte(static_cast<std::uint8_t>(description.InGameLibrary() ? RecordType::ClassWithMembersAndTypes
                                                                     : RecordType::SystemClassWithMembersAndTypes));
    out_.Int32(id);
    description.WriteTo(out_, libraryId_);
    // Only the first description of a name is kept for sharing, as the standard formatter does.
    if (written == nullptr) classes_.push_back({&description.ClassName(), id, &description});
}

// Unlike Reference, this puts a new text's record right where it is first used, so nothing is
// queued.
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

// Fills a run of array slots with the smallest fitting record: ObjectNull for 1, a one-byte count
// for 2 to 255, and a four-byte count from 256 on, which a byte cannot hold.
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
    // The library record must come before the root's class header, which already passes libraryId_
    // to its description.
    libraryId_ = IdOf({&kLibraryObject, Kind::Library}).first;
    out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    out_.Int32(libraryId_);
    out_.Text(SaveTypeNames::Library());

    ClassHeader(id, RootDescription());
    if (record_.gunsModels) {
        Reference({&*record_.gunsModels, Kind::GunsDictionary});
    } else {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    }
    if (record_.modes) {
        Reference({&*record_.modes, Kind::ModeList});
    } else {
        // An absent list still has to fill its member's place, or the integers after it would be
        // read as the wrong members.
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
                                     const ClassDescriptionBytes& withEntries,
                                     const ClassDescriptionBytes& withoutEntries, Kind entriesKind) {
    // The bucket length decides, not the number of entries: a dictionary with buckets but no
    // entries still gets an entry array, of length 0.
    bool hasTable = dictionary.BucketLength() != 0;
    ClassHeader(id, hasTable ? withEntries : withoutEntries);
    out_.Int32(dictionary.Version());
    Reference({&kComparerObject, Kind::Comparer});
    out_.Int32(dictionary.BucketLength());
    if (hasTable) Reference({&dictionary, entriesKind});
}

// The length counts entries, not buckets: three entries with a BucketLength of 7 give a HashSize
// of 7 and an array of 3.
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
        // Entries sit inside the array. The first carries the full description, and the following
        // ones only refer to its id.
        ClassHeader(ValueTypeId(), GunsEntryDescription());
        Text(key);
        // The queue keeps this address, so model must be the dictionary's own element and not a
        // temporary copy.
        Reference({&model, Kind::GunsModel});
    }
}

void SaveFileWriter::WriteUpdateEntries(const OrderedDictionary<std::int32_t>& dictionary, std::int32_t id) {
    EntryArrayHeader(id, dictionary.Size(), SaveTypeNames::UpdateEntry());
    for (const auto& [key, level] : dictionary.Entries()) {
        ClassHeader(ValueTypeId(), UpdateEntryDescription());
        Text(key);
        // The level follows without a record type byte, because the description declares it as a
        // primitive Int32.
        out_.Int32(level);
    }
}

void SaveFileWriter::WriteModeList(const VersionedList<std::string>& list, std::int32_t id) {
    ClassHeader(id, ModeListDescription());
    Reference({&list, Kind::ModeItems});
    out_.Int32(static_cast<std::int32_t>(list.Size()));
    out_.Int32(list.Version());
}

void SaveFileWriter::WriteModeItems(const VersionedList<std::string>& list, std::int32_t id) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
    out_.Int32(id);
    // Texts and nulls together must fill exactly this many slots: a capacity of 4 with 3 modes
    // gives three texts and one ObjectNull. A capacity below the size would announce fewer slots
    // than are written.
    out_.Int32(list.Capacity());
    for (const std::string& mode : list.Items()) Text(mode);
    Nulls(list.Capacity() - static_cast<std::int32_t>(list.Size()));
}

void SaveFileWriter::WriteGunsModel(const GunsModelData& model, std::int32_t id) {
    ClassHeader(id, GunsModelDescription());
    // There is no null case here, unlike in WriteRoot: a dictionary without buckets is still
    // written as an object, just without an entry array.
    Reference({&model.update, Kind::UpdateDictionary});
}

}  // namespace deadeye
