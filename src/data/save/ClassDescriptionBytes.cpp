// A class description of the save file, turned into bytes once.
#include "data/save/ClassDescriptionBytes.h"

namespace deadeye {

ClassDescriptionBytes::ClassDescriptionBytes(const std::string& className, const std::vector<Member>& members,
                                             bool inGameLibrary)
    : className_(&className), inGameLibrary_(inGameLibrary) {
    ByteWriter out;
    // Remembers where an id belongs and writes four zero bytes there, which WriteTo overwrites in
    // its own output.
    auto libraryId = [&] {
        libraryIdOffsets_.push_back(out.Bytes().size());
        out.Int32(0);
    };
    out.Text(className);
    out.Int32(static_cast<std::int32_t>(members.size()));
    // Names, type codes and type details go out in three separate passes, the order in which
    // RecordParser::ClassRecord reads them back.
    for (const Member& member : members) out.Text(member.name);
    for (const Member& member : members) out.Byte(static_cast<std::uint8_t>(member.type));
    for (const Member& member : members) {
        if (member.type == BinaryType::Primitive) out.Byte(static_cast<std::uint8_t>(member.primitive));
        if (member.type == BinaryType::SystemClass) out.Text(member.className);
        if (member.type == BinaryType::Class) {
            out.Text(member.className);
            libraryId();
        }
    }
    // The class's own library id closes the description, after the members' details.
    if (inGameLibrary) libraryId();
    bytes_ = out.Take();
}

void ClassDescriptionBytes::WriteTo(ByteWriter& out, std::int32_t libraryId) const {
    // The stored offsets count from the start of bytes_, so they are shifted by what out already
    // holds: offset 20 in a file of 100 bytes patches byte 120. The shared bytes_ stay unchanged.
    std::size_t start = out.Bytes().size();
    out.Raw(bytes_);
    for (std::size_t offset : libraryIdOffsets_) out.PatchInt32(start + offset, libraryId);
}

}  // namespace deadeye
