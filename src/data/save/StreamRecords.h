// The records of a save file as parsed, before the progress record is built from them. Texts
// are views into the file's bytes, which must outlive these records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/save/StreamCodes.h"

namespace deadeye {

struct MemberDescription {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive members
};

// The member list of a class, shared by every record of that class that refers to it.
struct ClassDescription {
    std::string_view className;
    std::uint32_t firstMember = 0;  // index into StreamRecords::members
    std::uint32_t memberCount = 0;
};

// A member value or an array element.
struct StreamValue {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    std::uint32_t offset = 0;  // where the value starts in the file
    // The referenced object id for references, the value for 32-bit integer primitives.
    std::int32_t payload = 0;
    // The slot of an array element; the member position of a member value.
    std::int32_t index = 0;
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;
};

struct StreamObject {
    enum class Kind : std::uint8_t { Class, String, Array };

    Kind kind = Kind::Class;
    std::int32_t id = 0;
    std::uint32_t offset = 0;  // where the object's record starts
    // Class: member values in description order. Array: the non-null elements, by slot.
    std::uint32_t firstValue = 0;
    std::uint32_t valueCount = 0;
    std::uint32_t description = 0;  // Class: index into StreamRecords::descriptions
    std::int32_t length = 0;        // Array: number of slots
    std::string_view text;          // String
};

struct StreamRecords {
    // Room for the records of a file of this size without growing, as far as typical save
    // files go; larger or denser files grow the lists as usual.
    explicit StreamRecords(std::size_t fileSize);
    StreamRecords(const StreamRecords&) = delete;
    StreamRecords& operator=(const StreamRecords&) = delete;

    std::int32_t rootId = 0;
    std::uint32_t headerOffset = 0;
    std::vector<ClassDescription> descriptions;
    // The members of every description, each description's contiguous.
    std::vector<MemberDescription> members;

private:
    // The id tables below live here: a save file has a few descriptions and one library, so
    // they fit without touching the heap.
    std::array<std::byte, 1024> tableBuffer_;
    std::pmr::monotonic_buffer_resource tableMemory_{tableBuffer_.data(), tableBuffer_.size()};

public:
    // Object id of the record that carried a description -> its index.
    std::pmr::unordered_map<std::int32_t, std::uint32_t> descriptionById{&tableMemory_};
    std::pmr::unordered_set<std::int32_t> libraryIds{&tableMemory_};
    std::vector<StreamObject> objects;
    std::vector<StreamValue> values;

    // Indexes the objects by id for Find, once they are all parsed. When an id is defined more
    // than once: the later of the first two definitions of the smallest such id.
    const StreamObject* IndexById();
    // The object with this id, or nullptr.
    const StreamObject* Find(std::int32_t id) const;
    std::span<const MemberDescription> Members(const ClassDescription& description) const {
        return {members.data() + description.firstMember, description.memberCount};
    }

private:
    // The formatter numbers objects from 1 up and value types from -1 down, so the ids of a file
    // mostly span a range not much wider than their count: then a table over that range
    // (index + 1, 0 for none) finds them directly. Otherwise (id, index) pairs sorted by id.
    std::int32_t lowestId_ = 0;
    std::vector<std::uint32_t> idTable_;
    std::vector<std::pair<std::int32_t, std::uint32_t>> sortedIds_;
};

}  // namespace deadeye
