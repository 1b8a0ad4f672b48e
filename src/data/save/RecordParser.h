// Parses the records of a save file into StreamRecords: the subset of the binary object-graph
// format that the save record uses, checked against the bytes actually there. Nothing is
// allocated per count or length the file claims, only per record and value present.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/save/ByteReader.h"
#include "data/save/SaveFileError.h"
#include "data/save/StreamRecords.h"

namespace deadeye {

class RecordParser {
public:
    // The records, or the first fault with its offset.
    static std::optional<SaveFileError> Parse(std::span<const std::uint8_t> bytes, StreamRecords& records);

private:
    // Inline records nest (entry structs inside arrays); deeper nesting than this is refused
    // rather than risking the stack.
    static constexpr int kMaxDepth = 32;

    RecordParser(std::span<const std::uint8_t> bytes, StreamRecords& records) : in_(bytes), records_(records) {}

    void Run();
    void Header();
    // Parses the object record of the given type whose type byte was at offset.
    void ObjectRecord(RecordType type, std::uint32_t offset, int depth);
    void ClassRecord(RecordType type, std::uint32_t offset, int depth);
    void Library(std::uint32_t offset);
    void StringRecord(std::uint32_t offset);
    void StringArray(std::uint32_t offset, int depth);
    void GeneralArray(std::uint32_t offset, int depth);
    // The elements of an array of length slots, each a record.
    void ArrayElements(StreamObject& array, std::uint32_t offset, int depth);
    // A member or element given as a record. A run of nulls (allowed only where nullRun is
    // given, that is in arrays) yields its length there.
    StreamValue RecordValue(int depth, std::optional<std::int32_t>* nullRun);
    StreamValue PrimitiveValue(PrimitiveType type);
    // The extra type information of a member or element type (class names are checked only
    // for their library).
    void TypeDetails(BinaryType type, PrimitiveType* primitive);
    PrimitiveType PrimitiveCode(std::uint32_t offset);
    // Reads a library id, which must have been defined earlier in the file.
    void KnownLibrary();
    // Moves the values pending from firstPending on into the object's value range.
    void TakePending(StreamObject& object, std::size_t firstPending);
    void Register(const StreamObject& object);
    void CheckUniqueIds();

    std::uint32_t Here() const { return static_cast<std::uint32_t>(in_.Offset()); }
    void Fail(std::uint32_t offset, std::string reason) { in_.Fail(offset, std::move(reason)); }

    ByteReader in_;
    StreamRecords& records_;
    // Values of the records being parsed, innermost last, so that each object's values end up
    // contiguous in records_.values.
    std::vector<StreamValue> pending_;
};

}  // namespace deadeye
