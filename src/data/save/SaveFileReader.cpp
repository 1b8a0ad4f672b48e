// Reads a save file into the progress record.
#include "data/save/SaveFileReader.h"

#include <new>

#include "data/save/RecordParser.h"
#include "data/save/SaveRecordBuilder.h"
#include "data/save/StreamRecords.h"

namespace deadeye {

// Works in two steps, parsing the bytes into records and then building the progress record from
// them; a fault returned or thrown on the way becomes the result's error.
SaveDecodeResult SaveFileReader::Decode(std::span<const std::uint8_t> bytes) {
    try {
        StreamRecords records(bytes.size());
        if (auto error = RecordParser::Parse(bytes, records)) return *error;
        return SaveRecordBuilder::Build(records, bytes.size());
    } catch (const SaveFileError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        // Running out of memory has no position in the file, so the offset is 0.
        return SaveFileError{0, "not enough memory to decode the file"};
    }
}

}  // namespace deadeye
