// The reader's memory stays within a small multiple of the file's size whatever the file
// claims. Counted by replacing the global allocation functions of this test program.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "data/SaveFixtureCases.h"
#include "data/save/ByteWriter.h"
#include "data/save/SaveFileReader.h"

namespace {

// Measures how much heap memory the save reader needs at its peak and holds that against a bound
// tied to the input's size. The replaced global allocation functions pass through Allocate and
// Release, which keep a running total of live bytes and the highest total seen. DecodePeak resets
// that high mark to the current total, decodes once and returns the rise. The tests apply it to
// generated inputs that pack many small or falsely large objects into few bytes, and then to the
// ordinary fixtures.
std::atomic<std::size_t> liveBytes{0};
// Both counters start from a constant, so they are ready for allocations made while other globals
// are still being constructed.
std::atomic<std::size_t> peakBytes{0};

void* Allocate(std::size_t size) {
    // A request for zero bytes must still give a distinct, non-null block, so one byte is asked
    // for.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    // Counts what the allocator really set aside, not what was asked for. Release can query the
    // same figure from the block alone, so additions and subtractions cancel out. fetch_add
    // returns the old total, hence the second addition.
    std::size_t live = liveBytes.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    std::size_t peak = peakBytes.load();
    // Raises the high mark unless another thread has already put it higher; a failed exchange
    // reloads peak, and the comparison is made again.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void Release(void* block) {
    if (block == nullptr) return;
    // The size must be read before the block is freed.
    liveBytes.fetch_sub(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
// The size passed in is ignored, because the block's usable size is what was added.
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
// The non-throwing forms too (libraries allocate with them): a block from the library's own
// form would otherwise come back through the replaced release.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // This form may not throw, so a failed allocation is turned into the null pointer its
        // callers test for.
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace deadeye::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Peak bytes allocated while decoding, above what was live before.
std::size_t DecodePeak(const Bytes& bytes) {
    std::size_t before = liveBytes.load();
    peakBytes.store(before);
    // The input was allocated earlier and is part of the starting total, so only the reader's work
    // and its result are charged. Whether decoding succeeds does not matter here. Allocations by
    // other threads meanwhile would be counted too.
    SaveDecodeResult result = SaveFileReader::Decode(bytes);
    return peakBytes.load() - before;
}

Bytes Header() {
    ByteWriter writer;
    writer.Byte(0);
    writer.Int32(1);
    writer.Int32(-1);
    writer.Int32(1);
    writer.Int32(0);
    return writer.Take();
}

// Shapes that cost the reader the most per byte of file, each about size bytes long.
struct Shape {
    // The builder gets a target size and may overshoot it by the header and part of a record. None
    // of the builders writes an end record, as only the memory used is of interest.
    std::string name;
    std::function<Bytes(std::size_t size)> make;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) { return out << shape.name; }

Bytes ManyNullMembers(std::size_t size) {
    ByteWriter writer;
    writer.Byte(4);
    writer.Int32(1);
    writer.Text("Wide");
    const std::int32_t members = 1000;
    writer.Int32(members);
    for (int i = 0; i < members; ++i) writer.Text("m");
    for (int i = 0; i < members; ++i) writer.Byte(2);
    // The first pass supplies the values that complete the class record, later passes add objects
    // of nine bytes plus 1000 nulls. For a size of 10,000 the definition takes 3014 bytes and
    // seven objects bring it to 10,068. The size must exceed the definition, or the first object
    // gets no values.
    for (int id = 1; writer.Bytes().size() < size; ++id) {
        if (id > 1) {
            writer.Byte(1);
            writer.Int32(id);
            writer.Int32(1);
        }
        for (int i = 0; i < members; ++i) writer.Byte(10);
    }
    Bytes bytes = Header();
    bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
    return bytes;
}

Bytes ManyEmptyTexts(std::size_t size) {
    ByteWriter writer;
    for (int id = 1; writer.Bytes().size() < size; ++id) {
        // Each text costs six bytes of file: type, id and a zero length. A size of 10,000 gives
        // 1667 of them.
        writer.Byte(6);
        writer.Int32(id);
        writer.Text("");
    }
    Bytes bytes = Header();
    bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
    return bytes;
}

Bytes ManyEmptyClasses(std::size_t size) {
    ByteWriter writer;
    writer.Byte(4);
    writer.Int32(1);
    writer.Text("E");
    writer.Int32(0);
    for (int id = 2; writer.Bytes().size() < size; ++id) {
        // Nine bytes of file for an object without members, all sharing the one description
        // written above.
        writer.Byte(1);
        writer.Int32(id);
        writer.Int32(1);
    }
    Bytes bytes = Header();
    bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
    return bytes;
}

Bytes ManyDescriptions(std::size_t size) {
    ByteWriter writer;
    for (int id = 1; writer.Bytes().size() < size; ++id) {
        // Every 13 bytes bring a new class description with an empty name, one unnamed member and
        // a null value, so no description is shared.
        writer.Byte(4);
        writer.Int32(id);
        writer.Text("");
        writer.Int32(1);
        writer.Text("");
        writer.Byte(1);
        writer.Byte(10);
    }
    Bytes bytes = Header();
    bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
    return bytes;
}

Bytes ArrayOfReferences(std::size_t size) {
    ByteWriter writer;
    writer.Byte(17);
    writer.Int32(1);
    writer.Int32(static_cast<std::int32_t>(size / 5));
    // All references point back to id 1, the array that holds them. The claimed length matches
    // their number: 2000 for a size of 10,000.
    for (std::size_t i = 0; i < size / 5; ++i) {
        writer.Byte(9);
        writer.Int32(1);
    }
    Bytes bytes = Header();
    bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
    return bytes;
}

Bytes HugeClaimedLengths(std::size_t size) {
    // Every array claims two billion slots; the slots are nulls in one counted record.
    ByteWriter writer;
    // Each array costs 14 bytes of file and its claim is fully met by the counted nulls, so the
    // length cannot be refused for lack of data.
    for (int id = 1; writer.Bytes().size() < size; ++id) {
        writer.Byte(17);
        writer.Int32(id);
        writer.Int32(0x7FFFFFFF);
        writer.Byte(14);
        writer.Int32(0x7FFFFFFF);
    }
    Bytes bytes = Header();
    bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
    return bytes;
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"ManyNullMembers", ManyNullMembers},       {"ManyEmptyTexts", ManyEmptyTexts},
        {"ManyEmptyClasses", ManyEmptyClasses},     {"ManyDescriptions", ManyDescriptions},
        {"ArrayOfReferences", ArrayOfReferences},   {"HugeClaimedLengths", HugeClaimedLengths},
    };
    return shapes;
}

// The bound the reader keeps: this many bytes per byte of file, plus a fixed allowance.
constexpr std::size_t kBytesPerFileByte = 32;
// Covers costs that do not grow with the file. A file of 10,000 bytes may use 320,000 + 65,536 =
// 385,536 bytes.
constexpr std::size_t kFixedAllowance = 64 * 1024;

class CostlyShape : public ::testing::TestWithParam<Shape> {};

TEST_P(CostlyShape, PeakMemoryStaysWithinTheBound) {
    // The small size shows fixed costs; at the large one the allowance hardly counts, so growth
    // per byte must itself stay within the bound.
    for (std::size_t size : {std::size_t{10'000}, std::size_t{1'000'000}}) {
        Bytes bytes = GetParam().make(size);
        std::size_t peak = DecodePeak(bytes);
        EXPECT_LE(peak, kBytesPerFileByte * bytes.size() + kFixedAllowance)
            << bytes.size() << " bytes of file, peak " << peak << " (" << peak / bytes.size() << " per byte)";
    }
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, CostlyShape, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) { return info.param.name; });

TEST(SaveFileMemory, ReferenceFilesStayWithinTheBound) {
    for (const SaveFixtureCase& fixture : SaveFixtureCases::All()) {
        Bytes bytes = SaveFixtureCases::Bytes(fixture.file);
        EXPECT_LE(DecodePeak(bytes), kBytesPerFileByte * bytes.size() + kFixedAllowance) << fixture.file;
    }
}

}  // namespace
}  // namespace deadeye::test
