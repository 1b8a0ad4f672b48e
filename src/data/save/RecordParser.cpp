// Parses the records of a save file into StreamRecords.
#include "data/save/RecordParser.h"

#include <algorithm>
#include <limits>
#include <string>

namespace deadeye {

namespace {

// Explains a code that cannot stand where it was found. Run handles the end record itself, so that
// text arises inside objects; RecordValue handles references and nulls, so theirs arises at the
// top level.
std::string UnexpectedRecord(std::uint8_t code) {
    switch (static_cast<RecordType>(code)) {
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
            return "record type " + std::to_string(code) + " is not used by save files";
        case RecordType::SerializedStreamHeader:
            return "a second stream header";
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
            return "a reference or null outside any object";
        case RecordType::MessageEnd:
            return "the end record inside an object";
        default:
            return "unknown record type " + std::to_string(code);
    }
}

// Run and RecordValue both ask this before calling ObjectRecord, whose default branch can
// therefore take whatever is left as one of the three class records.
bool IsObjectRecord(RecordType type) {
    return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembersAndTypes ||
           type == RecordType::ClassWithMembersAndTypes || type == RecordType::BinaryObjectString ||
           type == RecordType::BinaryArray || type == RecordType::ArraySingleString;
}

}  // namespace

std::optional<SaveFileError> RecordParser::Parse(std::span<const std::uint8_t> bytes, StreamRecords& records) {
    // Offsets are kept in 32 bits throughout the records, so the size is limited before anything
    // is read. On a later failure, records still holds what was parsed up to that point.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return SaveFileError{0, "file too large for a save file"};
    }
    RecordParser parser(bytes, records);
    parser.Run();
    if (parser.in_.Failed()) return parser.in_.Error();
    return std::nullopt;
}

// Reads top-level records until the end record or the first failure. Each branch consumes the code
// byte, so the loop advances on every pass.
void RecordParser::Run() {
    pending_.reserve(64);
    Header();
    bool ended = false;
    while (!in_.Failed() && !ended) {
        // Tested before the code byte is read, so a file cut between two records gets this reason
        // instead of the general one for a short read.
        if (in_.AtEnd()) {
            Fail(Here(), "file ends before the end record");
            break;
        }
        std::uint32_t offset = Here();
        auto type = static_cast<RecordType>(in_.Byte());
        if (type == RecordType::MessageEnd) {
            ended = true;
            if (!in_.AtEnd()) Fail(Here(), std::to_string(in_.Remaining()) + " bytes after the end record");
        } else if (type == RecordType::BinaryLibrary) {
            Library(offset);
        } else if (IsObjectRecord(type)) {
            ObjectRecord(type, offset, 0);
        } else {
            Fail(offset, UnexpectedRecord(static_cast<std::uint8_t>(type)));
        }
    }
    // Waits until all objects are registered, since the index has to cover strings, arrays and
    // class objects together.
    if (!in_.Failed()) CheckUniqueIds();
}

void RecordParser::Header() {
    // An empty file is caught first and gets the same reason as a wrong first byte.
    if (in_.AtEnd() || in_.Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        Fail(0, "not a save file: no stream header");
        return;
    }
    records_.rootId = in_.Int32();
    in_.Int32();  // header id: headers are not used
    std::int32_t major = in_.Int32();
    std::int32_t minor = in_.Int32();
    if (in_.Failed()) return;
    if (major != 1 || minor != 0) {
        Fail(0, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not supported");
    } else if (records_.rootId <= 0) {
        // The root id follows the one-byte record code, hence offset 1.
        Fail(1, "root object id " + std::to_string(records_.rootId) + " is not positive");
    }
}

void RecordParser::ObjectRecord(RecordType type, std::uint32_t offset, int depth) {
    // Nested objects recurse through ClassRecord or ArrayElements, RecordValue and back to here,
    // one depth step per level. The limit keeps a deeply nested file from exhausting the call
    // stack.
    if (depth > kMaxDepth) {
        Fail(offset, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        return;
    }
    switch (type) {
        case RecordType::BinaryObjectString:
            StringRecord(offset);
            break;
        case RecordType::ArraySingleString:
            StringArray(offset, depth);
            break;
        case RecordType::BinaryArray:
            GeneralArray(offset, depth);
            break;
        default:
            ClassRecord(type, offset, depth);
            break;
    }
}

// Reads an object in one of two forms: with its own class description, or with the id of an
// earlier object whose description it shares. Both end in a description index, after which the
// member values are read the same way.
void RecordParser::ClassRecord(RecordType type, std::uint32_t offset, int depth) {
    std::int32_t id = in_.Int32();
    std::uint32_t descriptionIndex = 0;
    if (type == RecordType::ClassWithId) {
        std::int32_t describedBy = in_.Int32();
        if (in_.Failed()) return;
        // The lookup covers descriptions read so far, so a description must come earlier in the
        // file than its use.
        auto found = records_.descriptionById.find(describedBy);
        if (found == records_.descriptionById.end()) {
            Fail(offset, "class description " + std::to_string(describedBy) + " is not defined before its use");
            return;
        }
        descriptionIndex = found->second;
    } else {
        ClassDescription description;
        description.className = in_.Text();
        std::uint32_t countOffset = Here();
        std::int32_t count = in_.Int32();
        if (in_.Failed()) return;
        // Each member needs at least a name length and a type byte.
        if (count < 0 || static_cast<std::size_t>(count) > in_.Remaining() / 2) {
            Fail(countOffset, "member count " + std::to_string(count) + " does not fit the " +
                                  std::to_string(in_.Remaining()) + " bytes left");
            return;
        }
        description.firstMember = static_cast<std::uint32_t>(records_.members.size());
        description.memberCount = static_cast<std::uint32_t>(count);
        // The check above bounds this allocation: with 100 bytes left, a claimed count over 50 is
        // refused before any room is made.
        records_.members.resize(records_.members.size() + description.memberCount);
        // The span stays valid through the three passes below because none of them adds to
        // records_.members; nested records, which may, are read later.
        std::span<MemberDescription> members(records_.members.data() + description.firstMember, description.memberCount);
        for (MemberDescription& member : members) member.name = in_.Text();
        for (MemberDescription& member : members) {
            std::uint32_t typeOffset = Here();
            std::uint8_t code = in_.Byte();
            if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                // The loop runs on after this failure, with reads returning zeros; the check at
                // the top of the next loop, or the one after it, returns before the bad type is
                // used.
                Fail(typeOffset, "unknown member type " + std::to_string(code));
            }
            member.type = static_cast<BinaryType>(code);
        }
        for (MemberDescription& member : members) {
            if (in_.Failed()) return;
            TypeDetails(member.type, &member.primitive);
        }
        // A system class carries no library id, so reading one there would take the first four
        // bytes of its values.
        if (type == RecordType::ClassWithMembersAndTypes) KnownLibrary();
        if (in_.Failed()) return;
        descriptionIndex = static_cast<std::uint32_t>(records_.descriptions.size());
        // Registered before the member values are read, so an object nested in this one can
        // already share its description by id.
        if (!records_.descriptionById.emplace(id, descriptionIndex).second) {
            Fail(offset, "object id " + std::to_string(id) + " is defined twice");
            return;
        }
        records_.descriptions.push_back(description);
    }
    if (in_.Failed()) return;

    StreamObject object;
    object.kind = StreamObject::Kind::Class;
    object.id = id;
    object.offset = offset;
    object.description = descriptionIndex;
    // Nested records push their values above these and take them off when they are done.
    std::size_t firstPending = pending_.size();
    // A copy, because nested records may add descriptions and move the vector's storage while this
    // loop runs.
    const ClassDescription description = records_.descriptions[descriptionIndex];
    for (std::uint32_t position = 0; position < description.memberCount && !in_.Failed(); ++position) {
        // Nested records may add members, so the list is indexed afresh each time.
        MemberDescription member = records_.members[description.firstMember + position];
        // Primitive values stand in the file without a record code; other members are records. The
        // null pointer tells RecordValue that a run of nulls is not acceptable here, as one member
        // takes one value.
        StreamValue value = member.type == BinaryType::Primitive ? PrimitiveValue(member.primitive)
                                                                 : RecordValue(depth + 1, nullptr);
        // Null members are stored too, so a class object has one value per member, in the order of
        // its description.
        value.index = static_cast<std::int32_t>(position);
        pending_.push_back(value);
    }
    if (in_.Failed()) return;
    TakePending(object, firstPending);
    Register(object);
}

void RecordParser::Library(std::uint32_t offset) {
    std::int32_t id = in_.Int32();
    // The name still has to be read to reach the next record and to have its UTF-8 checked.
    in_.Text();  // any library name is accepted: files of other runtimes name theirs differently
    if (in_.Failed()) return;
    if (!records_.libraryIds.insert(id).second) Fail(offset, "library id " + std::to_string(id) + " is defined twice");
}

void RecordParser::StringRecord(std::uint32_t offset) {
    StreamObject object;
    object.kind = StreamObject::Kind::String;
    object.offset = offset;
    object.id = in_.Int32();
    object.text = in_.Text();
    // After a failed read the id or text may be just a zero value, so the object is dropped.
    if (!in_.Failed()) Register(object);
}

void RecordParser::StringArray(std::uint32_t offset, int depth) {
    StreamObject object;
    object.kind = StreamObject::Kind::Array;
    object.offset = offset;
    object.id = in_.Int32();
    // No element type follows in this record, so the elements start right after the length.
    object.length = in_.Int32();
    if (in_.Failed()) return;
    ArrayElements(object, offset, depth);
}

void RecordParser::GeneralArray(std::uint32_t offset, int depth) {
    StreamObject object;
    object.kind = StreamObject::Kind::Array;
    object.offset = offset;
    object.id = in_.Int32();
    std::uint32_t shapeOffset = Here();
    std::uint8_t shape = in_.Byte();
    std::int32_t rank = in_.Int32();
    if (in_.Failed()) return;
    // Rank and shape are both read first so that the message can name them. Passing this check
    // means that a single length follows.
    if (shape != kSingleArray || rank != 1) {
        Fail(shapeOffset, "array of shape " + std::to_string(shape) + " and rank " + std::to_string(rank) +
                              " is not used by save files");
        return;
    }
    object.length = in_.Int32();
    std::uint32_t typeOffset = Here();
    auto elementType = static_cast<BinaryType>(in_.Byte());
    if (in_.Failed()) return;
    // Elements are read by RecordValue, which expects a record code before each one, so types with
    // packed primitive elements are refused. Codes outside the enumeration are refused here as
    // well, before TypeDetails switches on them.
    if (elementType != BinaryType::String && elementType != BinaryType::Object &&
        elementType != BinaryType::SystemClass && elementType != BinaryType::Class) {
        Fail(typeOffset, "array element type " + std::to_string(static_cast<int>(elementType)) +
                             " is not used by save files");
        return;
    }
    // TypeDetails needs somewhere to put a primitive code, though the element types accepted above
    // do not set it. The details are read for their checks and to move past them.
    PrimitiveType unused = PrimitiveType::Null;
    TypeDetails(elementType, &unused);
    if (!in_.Failed()) ArrayElements(object, offset, depth);
}

void RecordParser::ArrayElements(StreamObject& array, std::uint32_t offset, int depth) {
    // A length of 0 is valid: the loop is not entered and the array is registered without values.
    if (array.length < 0) {
        Fail(offset, "array length " + std::to_string(array.length) + " is negative");
        return;
    }
    std::size_t firstPending = pending_.size();
    // Every step consumes at least one byte, so the loop is bounded by the file, not by the
    // length it claims; runs of nulls are skipped without storing anything.
    for (std::int64_t slot = 0; slot < array.length && !in_.Failed();) {
        // Fresh for each step, so an earlier run cannot be mistaken for the current element.
        std::optional<std::int32_t> nullRun;
        std::uint32_t elementOffset = Here();
        StreamValue element = RecordValue(depth + 1, &nullRun);
        if (in_.Failed()) return;
        if (nullRun) {
            // With length 10 and slot 3, a run of 7 just fills the array and 8 is refused. A run
            // below 1 would leave slot in place or move it backwards.
            if (*nullRun < 1 || *nullRun > array.length - slot) {
                Fail(elementOffset, "run of " + std::to_string(*nullRun) + " nulls does not fit the " +
                                        std::to_string(array.length - slot) + " slots left in the array");
                return;
            }
            slot += *nullRun;
            continue;
        }
        // Nulls are left out, so readers must go by index and not by position: an array of 5 with
        // one object in slot 2 stores a single value with index 2. Slot stays below the 32-bit
        // length, so the cast loses nothing.
        if (element.kind != StreamValue::Kind::Null) {
            element.index = static_cast<std::int32_t>(slot);
            pending_.push_back(element);
        }
        ++slot;
    }
    if (in_.Failed()) return;
    TakePending(array, firstPending);
    Register(array);
}

// Moves the values above firstPending to records_.values as one contiguous block. If an outer
// object has 2 values pending and a nested one adds 3, the nested one takes its 3 and leaves the
// outer 2 in place. Without this detour, nested values would land in the middle of the outer
// object's block.
void RecordParser::TakePending(StreamObject& object, std::size_t firstPending) {
    auto first = pending_.begin() + static_cast<std::ptrdiff_t>(firstPending);
    object.firstValue = static_cast<std::uint32_t>(records_.values.size());
    object.valueCount = static_cast<std::uint32_t>(pending_.end() - first);
    records_.values.insert(records_.values.end(), first, pending_.end());
    pending_.erase(first, pending_.end());
}

StreamValue RecordParser::RecordValue(int depth, std::optional<std::int32_t>* nullRun) {
    StreamValue value;
    // Repeats because library records may stand before the record that holds the value.
    while (!in_.Failed()) {
        std::uint32_t offset = Here();
        value.offset = offset;
        auto type = static_cast<RecordType>(in_.Byte());
        if (in_.Failed()) break;
        switch (type) {
            case RecordType::BinaryLibrary:
                Library(offset);  // may precede the inline record of a class of a new library
                // Continues the while loop, which then sets value.offset afresh for the next
                // record.
                continue;
            case RecordType::MemberReference:
                value.kind = StreamValue::Kind::Reference;
                // The id is not looked up here, since the object it names may come later in the
                // file.
                value.payload = in_.Int32();
                return value;
            case RecordType::ObjectNull:
                // A null has no bytes after its code, so nothing but the offset is filled in.
                return value;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                if (nullRun == nullptr) {
                    Fail(offset, "a run of nulls outside an array");
                    return value;
                }
                *nullRun = type == RecordType::ObjectNullMultiple256 ? in_.Byte() : in_.Int32();
                // The caller takes the run length from nullRun and ignores the returned value.
                return value;
            default:
                if (!IsObjectRecord(type)) {
                    Fail(offset, UnexpectedRecord(static_cast<std::uint8_t>(type)));
                    return value;
                }
                // An object written in place: the value refers to it by its id. Its record is
                // registered last, after any objects nested in it.
                ObjectRecord(type, offset, depth);
                // Must come before back(): a failed object is not registered, so the list could be
                // empty or end with a different object.
                if (in_.Failed()) return value;
                value.kind = StreamValue::Kind::Reference;
                value.payload = records_.objects.back().id;
                return value;
        }
    }
    return value;
}

// Keeps the payload of Int32 values alone. Other types are stepped over by their width, so that
// the next member is read from the right place, and their values carry just the type and offset.
StreamValue RecordParser::PrimitiveValue(PrimitiveType type) {
    StreamValue value;
    value.offset = Here();
    value.kind = StreamValue::Kind::Primitive;
    value.primitive = type;
    switch (type) {
        case PrimitiveType::Int32:
            value.payload = in_.Int32();
            break;
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            in_.Skip(1);
            break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            in_.Skip(2);
            break;
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            in_.Skip(4);
            break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            in_.Skip(8);
            break;
        case PrimitiveType::Char:
            // A character takes one to four bytes in UTF-8, so its width has to come from its lead
            // byte.
            in_.SkipCharacter();
            break;
        case PrimitiveType::Decimal:
            // A decimal is stored as length-prefixed text.
            in_.Text();
            break;
        default:
            // With no known width there is no telling where the next value starts, so parsing
            // stops here.
            Fail(value.offset, "primitive type " + std::to_string(static_cast<int>(type)) + " has no value form");
            break;
    }
    return value;
}

// Reads what follows a type code: a primitive code, a class name, or a class name with a library
// id. The target of primitive is written for the two primitive types and left alone otherwise.
void RecordParser::TypeDetails(BinaryType type, PrimitiveType* primitive) {
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            *primitive = PrimitiveCode(Here());
            break;
        case BinaryType::SystemClass:
            in_.Text();
            break;
        case BinaryType::Class:
            in_.Text();
            KnownLibrary();
            break;
        // These types have no details, so no byte may be consumed for them.
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
    }
}

PrimitiveType RecordParser::PrimitiveCode(std::uint32_t offset) {
    std::uint8_t code = in_.Byte();
    if (in_.Failed()) return PrimitiveType::Null;
    bool valid = code >= static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
                 code <= static_cast<std::uint8_t>(PrimitiveType::UInt64) && code != 4;
    // The code is returned even when invalid; callers test Failed() before they use it.
    if (!valid) Fail(offset, "unknown primitive type " + std::to_string(code));
    return static_cast<PrimitiveType>(code);
}

void RecordParser::KnownLibrary() {
    // Taken before the id is read, so that a failure points at the id itself.
    std::uint32_t offset = Here();
    std::int32_t id = in_.Int32();
    if (!in_.Failed() && !records_.libraryIds.contains(id)) {
        Fail(offset, "library id " + std::to_string(id) + " is not defined before its use");
    }
}

// Called once an object's record is complete, so nested objects stand before the one that contains
// them, and the newest object is at the back, where RecordValue looks for it.
void RecordParser::Register(const StreamObject& object) {
    // Negative ids pass here; just the root id in the header has to be positive.
    if (object.id == 0) {
        Fail(object.offset, "object id 0 is not allowed");
        return;
    }
    records_.objects.push_back(object);
}

void RecordParser::CheckUniqueIds() {
    // IndexById returns null when all ids differ. This also finds repeats that ClassRecord's check
    // on descriptions cannot see, such as a string and an array with the same id.
    if (const StreamObject* duplicate = records_.IndexById()) {
        Fail(duplicate->offset, "object id " + std::to_string(duplicate->id) + " is defined twice");
    }
}

}  // namespace deadeye
