// A class description as the save file writes it, from the class name through the members'
// type details, turned into bytes once. Where it names the game's library, the id that the
// library has in the file being written is filled in at each use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/save/ByteWriter.h"
#include "data/save/StreamCodes.h"

namespace deadeye {

class ClassDescriptionBytes {
public:
    // One member of a class description.
    struct Member {
        std::string name;
        BinaryType type = BinaryType::Primitive;
        PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive members
        std::string className;                            // for SystemClass and Class members
    };

    // A class of the game's own library (its record ends with the library id) or of the
    // runtime's. The name must outlive the description: writers tell classes apart by it.
    ClassDescriptionBytes(const std::string& className, const std::vector<Member>& members, bool inGameLibrary);

    const std::string& ClassName() const { return *className_; }
    bool InGameLibrary() const { return inGameLibrary_; }
    // Appends the description, naming the game's library by libraryId.
    void WriteTo(ByteWriter& out, std::int32_t libraryId) const;

private:
    const std::string* className_;
    bool inGameLibrary_;
    std::vector<std::uint8_t> bytes_;
    // Where in bytes_ the library id goes.
    std::vector<std::size_t> libraryIdOffsets_;
};

}  // namespace deadeye
