// The reader on damaged, hostile and foreign input: every fault is an error with its offset and
// reason, never a crash; files of other writers that carry the same record are accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/SaveFixtureCases.h"
#include "data/save/ByteWriter.h"
#include "data/save/SaveFileReader.h"
#include "data/save/SaveFileRoundTrip.h"
#include "data/save/SaveFileWriter.h"
#include "data/save/SaveRecordJson.h"

namespace deadeye::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds the save reader bytes that are cut short, altered or laid out differently and checks the
// answer. The helpers locate a pattern in a fixture and overwrite, insert or move bytes there;
// Find and FindText throw when the pattern is gone, so a changed fixture cannot turn a case into a
// test of nothing. Entries of the hostile table build an input together with the offset and reason
// its error must carry, while entries of the foreign table turn a fixture into other bytes for the
// same record. Parameterised tests decode both tables, and a last group truncates each fixture at
// every length and flips bits in every byte.
std::size_t Find(const Bytes& bytes, std::initializer_list<std::uint8_t> pattern) {
    auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    if (found == bytes.end()) throw std::logic_error("pattern not in fixture");
    return static_cast<std::size_t>(found - bytes.begin());
}

// Gives the offset of the first character of the first match, not of the length prefix before it.
// Callers step back or forward from there, so a text that occurs twice is edited at its first
// place.
std::size_t FindText(const Bytes& bytes, std::string_view text) {
    auto found = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    if (found == bytes.end()) throw std::logic_error("text not in fixture");
    return static_cast<std::size_t>(found - bytes.begin());
}

void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    // Stores the low byte first, as the file does. The cast to unsigned makes the shift work on
    // the plain bit pattern, so -1 becomes FF FF FF FF and 2 becomes 02 00 00 00. The four bytes
    // must already exist; nothing is inserted.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

Bytes LengthPrefixed(std::string_view text) {
    ByteWriter writer;
    writer.Text(text);
    return writer.Take();
}

// Replaces every length-prefixed occurrence of from by to.
Bytes ReplaceText(Bytes bytes, std::string_view from, std::string_view to) {
    // Searching with the length prefix included matches whole texts only, and swapping prefix and
    // text together keeps the stored length right when the new text is longer or shorter.
    Bytes old = LengthPrefixed(from);
    Bytes replacement = LengthPrefixed(to);
    for (auto at = std::search(bytes.begin(), bytes.end(), old.begin(), old.end()); at != bytes.end();
         at = std::search(at, bytes.end(), old.begin(), old.end())) {
        // The position is kept as an index because erase and insert both invalidate the iterator.
        auto position = at - bytes.begin();
        bytes.erase(at, at + static_cast<std::ptrdiff_t>(old.size()));
        bytes.insert(bytes.begin() + position, replacement.begin(), replacement.end());
        // The search resumes behind the inserted text, so a replacement that contains the old text
        // is not replaced again without end.
        at = bytes.begin() + position + static_cast<std::ptrdiff_t>(replacement.size());
    }
    return bytes;
}

// Builds the 17 bytes a stream starts with: the record type 0, the root object's id 1, the header
// id -1, then major version 1 and minor version 0. Cases that write their own records append them
// here, so their first record starts at offset 17.
Bytes StreamHeader() {
    ByteWriter writer;
    writer.Byte(0);
    writer.Int32(1);
    writer.Int32(-1);
    writer.Int32(1);
    writer.Int32(0);
    return writer.Take();
}

Bytes FirstRun() { return SaveFixtureCases::Bytes("first-run.bin"); }
Bytes RifleSeven() { return SaveFixtureCases::Bytes("rifle-seven-selected.bin"); }

// One faulty input and the error it must produce. The input comes from a function, so fixtures are
// read and patched when the test runs, and a pattern that is not found fails that one test rather
// than the building of the table.
struct HostileCase {
    std::string name;
    // The input and the offset its fault is expected at.
    std::function<std::pair<Bytes, std::size_t>()> make;
    std::string reason;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& hostile) { return out << hostile.name; }

const std::vector<HostileCase>& HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"NoStreamHeader", [] { return std::pair{Bytes{'h', 'e', 'l', 'l', 'o'}, std::size_t{0}}; }, "no stream header"},
        {"OtherFormatVersion",
         [] {
             Bytes bytes = FirstRun();
             // The major version sits at offset 9, after the type byte and two four-byte ids. The
             // error is still expected at 0, the start of the header record.
             PutInt32(bytes, 9, 2);
             return std::pair{bytes, std::size_t{0}};
         },
         "format version 2.0"},
        {"HugeMemberCount",
         [] {
             Bytes bytes = FirstRun();
             // The class name has 12 characters, and the member count follows it directly.
             std::size_t count = FindText(bytes, "GameSaveData") + 12;
             PutInt32(bytes, count, 0x7FFFFFFF);
             return std::pair{bytes, count};
         },
         "member count 2147483647 does not fit"},
        {"NegativeMemberCount",
         [] {
             Bytes bytes = FirstRun();
             std::size_t count = FindText(bytes, "GameSaveData") + 12;
             PutInt32(bytes, count, -1);
             return std::pair{bytes, count};
         },
         "member count -1"},
        {"TextLongerThanTheFile",
         [] {
             Bytes bytes = StreamHeader();
             // Record 12 with id 2 takes offsets 17 to 21, which puts the text's length at 22. The
             // length is stored in groups of seven bits, lowest first: FF FF 03 is 127 + 127 * 128
             // + 3 * 16384 = 65535, with only "abc" behind it.
             bytes.insert(bytes.end(), {12, 2, 0, 0, 0, 0xFF, 0xFF, 0x03, 'a', 'b', 'c'});
             return std::pair{bytes, std::size_t{22}};
         },
         "text of 65535 bytes but only 3 left"},
        {"TextLengthBeyond31Bits",
         [] {
             Bytes bytes = StreamHeader();
             // Five length bytes carry 35 bits. The fifth starts at bit 28, so only its lowest
             // three bits fit a 31-bit length, and 7F sets all seven.
             bytes.insert(bytes.end(), {12, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
             return std::pair{bytes, std::size_t{22}};
         },
         "does not fit 31 bits"},
        {"UnknownRecordType",
         [] {
             Bytes bytes = FirstRun();
             // The last byte of the file is the end record, so replacing it puts the bad type
             // where a record is expected, with nothing after it.
             bytes.back() = 0x2A;
             return std::pair{bytes, bytes.size() - 1};
         },
         "unknown record type 42"},
        {"RecordTypeTheSaveFileDoesNotUse",
         [] {
             Bytes bytes = FirstRun();
             bytes.back() = 3;
             return std::pair{bytes, bytes.size() - 1};
         },
         "record type 3 is not used"},
        {"DanglingReference",
         [] {
             Bytes bytes = FirstRun();
             // Type 9 is a reference and the four bytes after it are the id it points to. The
             // expected offset is that of the record, not of the id inside it.
             std::size_t reference = Find(bytes, {9, 4, 0, 0, 0});
             PutInt32(bytes, reference + 1, 99);
             return std::pair{bytes, reference};
         },
         "refers to object 99, which the file does not define"},
        {"DuplicateObjectId",
         [] {
             Bytes bytes = FirstRun();
             // A text record has a type byte, a four-byte id and, for a text this short, one
             // length byte, so it starts 6 bytes before its characters.
             std::size_t record = FindText(bytes, "mode_0") - 6;
             PutInt32(bytes, record + 1, 9);  // the id of "gun_0"
             return std::pair{bytes, record};
         },
         "object id 9 is defined twice"},
        {"DuplicateFarApartObjectId",
         [] {
             Bytes bytes = FirstRun();
             std::size_t first = FindText(bytes, "gun_0") - 6;
             std::size_t second = FindText(bytes, "mode_0") - 6;
             // Ids need not be small or consecutive. Both records get the same id far above the
             // others in the file, and the error belongs to the second of them.
             PutInt32(bytes, first + 1, 1'000'000);
             PutInt32(bytes, second + 1, 1'000'000);
             return std::pair{bytes, second};
         },
         "object id 1000000 is defined twice"},
        {"DuplicateClassRecordId",
         [] {
             Bytes bytes = FirstRun();
             // Type 4 with id 4 is the list's class record. The 0x7F is the length of its class
             // name, 127, and makes the pattern specific enough to find this record and not the
             // same bytes elsewhere.
             std::size_t list = Find(bytes, {4, 4, 0, 0, 0, 0x7F});
             PutInt32(bytes, list + 1, 3);  // the rifle table's id
             return std::pair{bytes, list};
         },
         "object id 3 is defined twice"},
        {"CycleBackToTheRoot",
         [] {
             Bytes bytes = FirstRun();
             // The root's reference to the rifle table, id 3, is turned to id 1, the root itself,
             // which would make the record contain itself.
             std::size_t reference = Find(bytes, {9, 3, 0, 0, 0});
             PutInt32(bytes, reference + 1, 1);
             return std::pair{bytes, reference};
         },
         "already used elsewhere"},
        {"RifleEntrySharedByTwoKeys",
         [] {
             Bytes bytes = RifleSeven();
             // The five characters of the key are followed directly by the reference to its value,
             // so two keys end up pointing at one entry.
             std::size_t reference = FindText(bytes, "gun_7") + 5;
             PutInt32(bytes, reference + 1, 10);  // gun_0's entry
             return std::pair{bytes, reference};
         },
         "already used elsewhere"},
        {"DuplicateKey",
         [] {
             Bytes bytes = RifleSeven();
             // This is the start of a table element: type 1, object id -11 and class description
             // -8, both negative and stored low byte first. Changing the last character of its key
             // makes it a second "gun_0", and the error names the element rather than the key.
             std::size_t element = Find(bytes, {1, 0xF5, 0xFF, 0xFF, 0xFF, 0xF8, 0xFF, 0xFF, 0xFF});
             std::size_t key = FindText(bytes, "gun_7");
             bytes[key + 4] = '0';
             return std::pair{bytes, element};
         },
         "has the key \"gun_0\" twice"},
        {"ClassDescriptionUsedBeforeItIsDefined",
         [] {
             Bytes bytes = RifleSeven();
             std::size_t element = Find(bytes, {1, 0xF5, 0xFF, 0xFF, 0xFF, 0xF8, 0xFF, 0xFF, 0xFF});
             // Offset 5 skips the type byte and the object id, leaving the id of the class
             // description that the element takes its members from.
             PutInt32(bytes, element + 5, -99);
             return std::pair{bytes, element};
         },
         "class description -99 is not defined"},
        {"UndefinedLibrary",
         [] {
             Bytes bytes = FirstRun();
             // The five 8s are member types, each a 32-bit integer, and the class's library id
             // follows them. Here the error is expected at that id and not at the start of the
             // record.
             std::size_t library = Find(bytes, {8, 8, 8, 8, 8, 2, 0, 0, 0}) + 5;
             PutInt32(bytes, library, 7);
             return std::pair{bytes, library};
         },
         "library id 7 is not defined before its use"},
        {"EmptySlotInAnEntryArray",
         [] {
             Bytes bytes = FirstRun();
             // The array record holds type 7, id 6, a kind byte, the rank 1 and then the length,
             // which therefore lies at offset 10.
             std::size_t array = Find(bytes, {7, 6, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3});
             PutInt32(bytes, array + 10, 2);
             // Five characters of key and a five-byte reference to the value end the entry. A null
             // record, type 10, goes in there to fill the second slot that the raised length now
             // asks for.
             std::size_t afterEntry = FindText(bytes, "gun_0") + 10;
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(afterEntry), 10);
             return std::pair{bytes, array};
         },
         "empty slots in its entry array"},
        {"NegativeTableLength",
         [] {
             Bytes bytes = FirstRun();
             // These are the rifle table's member values in order: the integer 1, a reference to
             // the comparer with id 5, the table length 3 and a reference to the entries with id
             // 6. The length lies at 4 + 5 = 9 and the last reference at 13.
             std::size_t values = Find(bytes, {1, 0, 0, 0, 9, 5, 0, 0, 0, 3, 0, 0, 0, 9, 6, 0, 0, 0});
             PutInt32(bytes, values + 9, -1);
             // The edit overwrites bytes in place, so the offset of the table's record in an
             // untouched copy holds for the changed bytes too.
             return std::pair{bytes, Find(FirstRun(), {4, 3, 0, 0, 0})};
         },
         "negative table length"},
        {"EntriesWithoutATable",
         [] {
             Bytes bytes = FirstRun();
             std::size_t values = Find(bytes, {1, 0, 0, 0, 9, 5, 0, 0, 0, 3, 0, 0, 0, 9, 6, 0, 0, 0});
             PutInt32(bytes, values + 9, 0);
             return std::pair{bytes, values + 13};
         },
         "has entries but a table length of 0"},
        {"IntegerMemberOfAnotherPrimitiveType",
         [] {
             Bytes bytes = FirstRun();
             // Four kind bytes for the four members come first, then the primitive type of the
             // first member, 8. Because the replacement has the same size, nothing after it shifts
             // and only the type check can notice.
             std::size_t types = Find(bytes, {0, 3, 0, 3, 8});
             bytes[types + 4] = 15;  // UInt32: same size, other type
             return std::pair{bytes, Find(bytes, {1, 0, 0, 0, 9, 5, 0, 0, 0, 3, 0, 0, 0, 9, 6, 0, 0, 0})};
         },
         "member \"Version\" of the rifle table is not a 32-bit integer"},
        {"ListSizeBeyondItsCapacity",
         [] {
             Bytes bytes = FirstRun();
             // The list's values are a reference to its item array, the size and a change counter.
             // The size at offset 5 becomes 5 while the array has 4 slots.
             std::size_t values = Find(bytes, {9, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
             PutInt32(bytes, values + 5, 5);
             return std::pair{bytes, Find(bytes, {4, 4, 0, 0, 0, 0x7F})};
         },
         "size 5 does not fit its 4 slots"},
        {"NullModeInsideTheListSize",
         [] {
             Bytes bytes = FirstRun();
             std::size_t values = Find(bytes, {9, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
             // Only the first of the 4 slots holds a mode, so a size of 2 takes in the null after
             // it. The list's own numbers agree, and the error is therefore expected at the item
             // array.
             PutInt32(bytes, values + 5, 2);
             return std::pair{bytes, Find(bytes, {0x11, 7, 0, 0, 0})};
         },
         "holds a null mode"},
        {"NullRunOutsideAnArray",
         [] {
             Bytes bytes = FirstRun();
             std::size_t reference = Find(bytes, {9, 4, 0, 0, 0});
             // Type 13 stands for several nulls at once, which makes sense only for array slots;
             // here it takes the place of a single member's value.
             bytes[reference] = 13;
             return std::pair{bytes, reference};
         },
         "a run of nulls outside an array"},
        {"NullRunOverrunningItsArray",
         [] {
             Bytes bytes = FirstRun();
             // The array has 4 slots with one mode in the first, so 3 are left for the run.
             std::size_t run = Find(bytes, {13, 3});
             bytes[run + 1] = 4;
             return std::pair{bytes, run};
         },
         "run of 4 nulls does not fit the 3 slots left"},
        {"HugeItemArrayLength",
         [] {
             Bytes bytes = FirstRun();
             PutInt32(bytes, Find(bytes, {0x11, 7, 0, 0, 0}) + 5, 0x7FFFFFFF);
             return std::pair{bytes, bytes.size() - 1};  // the end record is taken for an element
         },
         "the end record inside an object"},
        {"HugeEntryArrayLength",
         [] {
             Bytes bytes = FirstRun();
             PutInt32(bytes, Find(bytes, {7, 6, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3}) + 10, 0x7FFFFFFF);
             return std::pair{bytes, bytes.size() - 1};
         },
         "the end record inside an object"},
        {"InvalidUtf8",
         [] {
             Bytes bytes = FirstRun();
             std::size_t text = FindText(bytes, "mode_0");
             // 0xFF cannot occur anywhere in UTF-8. The error is expected at the bad byte itself,
             // not at the start of the text.
             bytes[text + 5] = 0xFF;
             return std::pair{bytes, text + 5};
         },
         "not valid UTF-8"},
        {"OtherRootClass",
         [] {
             Bytes bytes = FirstRun();
             bytes[FindText(bytes, "GameSaveData") + 11] = 'x';
             // 0x55 is the start of the root's record in this fixture, before its class name. It
             // is a fixed number, so a fixture with anything longer or shorter ahead of the root
             // needs a new one.
             return std::pair{bytes, std::size_t{0x55}};
         },
         "is of class \"GameSaveDatx\", not \"GameSaveData\""},
        {"BytesAfterTheEndRecord",
         [] {
             Bytes bytes = FirstRun();
             bytes.push_back(0);
             return std::pair{bytes, bytes.size() - 1};
         },
         "1 bytes after the end record"},
        {"ObjectsNestedTooDeep",
         [] {
             Bytes bytes = StreamHeader();
             ByteWriter writer;
             writer.Byte(4);  // a system class with one member of any object type
             writer.Int32(1);
             writer.Text("Node");
             writer.Int32(1);
             writer.Text("next");
             writer.Byte(2);
             // Writes 48 nodes, each nine bytes long and each the value of the one before it.
             for (int id = 2; id < 50; ++id) {  // each value another node, written in place
                 writer.Byte(1);
                 writer.Int32(id);
                 writer.Int32(1);
             }
             bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
             // The header takes 17 bytes and the first node 20 (1 + 4 + 5 + 4 + 5 + 1), so nested
             // nodes start at 37. Thirty-two of them pass, and the error falls on the next one at
             // 37 + 288 = 325.
             return std::pair{bytes, std::size_t{37 + 9 * 32}};
         },
         "nested more than 32 deep"},
        {"SharedTextBlownUpBeyondTheFileSize",
         [] {
             // One long text referred to by every mode: the record would be far larger than the file.
             GameSaveData record;
             for (int i = 0; i < 1000; ++i) record.modes->Add(std::string(10000, 'm'));
             Bytes bytes = SaveFileWriter::Encode(record);
             // The encoder writes the text once, and later modes follow as five-byte references
             // right behind it. The expected offset is therefore that of the third reference.
             std::size_t firstReference = FindText(bytes, std::string(10000, 'm')) + 10000;
             // The budget of twice the file size (about 25 kB) runs out after a few copies.
             return std::pair{bytes, firstReference + 2 * 5};
         },
         "texts add up to more than the file could hold"},
    };
    return cases;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

// Builds the input inside the test and stops at once if it decodes, since there is no error to
// look at then. The reason is matched as a part of the message, the offset exactly.
TEST_P(HostileInput, IsRejectedWithTheOffsetAndReason) {
    auto [bytes, offset] = GetParam().make();
    SaveDecodeResult result = SaveFileReader::Decode(bytes);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().reason.find(GetParam().reason), std::string::npos) << result.Error().Describe();
    EXPECT_EQ(result.Error().offset, offset) << result.Error().Describe();
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, HostileInput, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return info.param.name; });

// Files of other writers that carry the same record: accepted, shown the same, and saved back
// in our own form.
struct ForeignCase {
    // The name labels the test, the fixture is the file to start from, and change gets a copy of
    // its bytes and returns the altered form.
    std::string name;
    std::string fixture;
    std::function<Bytes(Bytes)> change;
};

std::ostream& operator<<(std::ostream& out, const ForeignCase& foreign) { return out << foreign.name; }

const std::vector<ForeignCase>& ForeignCases() {
    static const std::vector<ForeignCase> cases = {
        {"GenericEqualityComparer", "eight-rifles.bin",
         [](Bytes bytes) {
             // The new name is 146 bytes long, past the 127 that one length byte can hold, so the
             // prefix grows as well; that is why the whole prefixed text is replaced.
             return ReplaceText(std::move(bytes), "System.Collections.Generic.InternalStringComparer",
                                "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, "
                                "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
         }},
        {"OtherLibraryName", "eight-rifles.bin",
         [](Bytes bytes) {
             return ReplaceText(std::move(bytes), "Deadeye, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                                "SniperGame, Version=1.2.0.0, Culture=neutral, PublicKeyToken=0123456789abcdef");
         }},
        {"ComparerRecordLast", "first-run.bin",
         [](Bytes bytes) {
             // Moves the comparer's record (id 5) after every record that refers to it.
             std::size_t start = Find(bytes, {4, 5, 0, 0, 0, 0x31});
             // Adds up the record: type, id, one length byte, the name of 0x31 = 49 characters and
             // a member count. The comparer has no members, so the record ends there.
             std::size_t end = start + 1 + 4 + 1 + 0x31 + 4;
             Bytes comparer(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end));
             bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end));
             // The last byte is the end record, so anything added has to go in front of it.
             bytes.insert(bytes.end() - 1, comparer.begin(), comparer.end());
             return bytes;
         }},
        {"UnusedLibraryRecord", "scope-bought-twice.bin",
         [](Bytes bytes) {
             Bytes library = {12, 77, 0, 0, 0};
             Bytes name = LengthPrefixed("Extras, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
             library.insert(library.end(), name.begin(), name.end());
             bytes.insert(bytes.end() - 1, library.begin(), library.end());
             return bytes;
         }},
        {"SingleNullsInsteadOfARun", "first-run.bin",
         [](Bytes bytes) {
             std::size_t run = Find(bytes, {13, 3});
             bytes[run] = 10;
             bytes[run + 1] = 10;
             // The run takes two bytes, type and count. Three single nulls need three, so two
             // overwrite the run and one is inserted.
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(run), 10);
             return bytes;
         }},
    };
    return cases;
}

class ForeignInput : public ::testing::TestWithParam<ForeignCase> {};

// Checks that the changed bytes still give the record listed for the fixture, and that encoding it
// gives back the fixture byte for byte, so nothing of the foreign layout survives a save.
TEST_P(ForeignInput, DecodesToTheSameRecordAndSavesInOurForm) {
    Bytes original = SaveFixtureCases::Bytes(GetParam().fixture);
    Bytes changed = GetParam().change(original);
    // A replacement that found no match returns its input unchanged; without this check such a
    // case would pass while testing nothing.
    ASSERT_NE(changed, original);
    SaveDecodeResult result = SaveFileReader::Decode(changed);
    ASSERT_TRUE(result.Ok()) << result.Error().Describe();
    EXPECT_EQ(SaveRecordJson::ToJson(result.Record()).dump(), SaveFixtureCases::Named(GetParam().fixture).decoded.dump());
    EXPECT_EQ(SaveFileWriter::Encode(result.Record()), original);
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, ForeignInput, ::testing::ValuesIn(ForeignCases()),
                         [](const auto& info) { return info.param.name; });

// A list whose item array is far longer than the file: kept as a number, not allocated.
TEST(SaveFileReader, ListCapacityBeyondTheFileSizeIsKeptWithoutAllocatingIt) {
    Bytes bytes = FirstRun();
    std::size_t items = Find(bytes, {0x11, 7, 0, 0, 0});
    // Unlike the huge lengths among the hostile cases, this one is honoured: the nulls below fill
    // all the slots it claims.
    PutInt32(bytes, items + 5, 0x7FFFFFF0);
    std::size_t run = Find(bytes, {13, 3});
    bytes[run] = 14;  // the counted null record with a 32-bit count
    Bytes count(4);
    // One slot holds "mode_0", so the run covers the rest. Its one-byte count is taken out and
    // four bytes go in.
    PutInt32(count, 0, 0x7FFFFFF0 - 1);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(run) + 1);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(run) + 1, count.begin(), count.end());

    SaveDecodeResult result = SaveFileReader::Decode(bytes);
    ASSERT_TRUE(result.Ok()) << result.Error().Describe();
    EXPECT_EQ(result.Record().modes->Capacity(), 0x7FFFFFF0);
    // The writer has to choose the same counted form with a 32-bit count, or the capacity would
    // not come back as it was read.
    EXPECT_EQ(SaveFileWriter::Encode(result.Record()), bytes);
}

class DamagedFixture : public ::testing::TestWithParam<SaveFixtureCase> {};

TEST_P(DamagedFixture, EveryTruncationIsAnErrorWithinTheBytesGiven) {
    Bytes bytes = SaveFixtureCases::Bytes(GetParam().file);
    // Covers every proper prefix, including the empty one. An offset equal to the length is
    // allowed, since the fault can be that the bytes ended there.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SaveDecodeResult result = SaveFileReader::Decode(std::span(bytes.data(), length));
        ASSERT_FALSE(result.Ok()) << "prefix of " << length << " bytes decoded";
        ASSERT_LE(result.Error().offset, length) << result.Error().Describe();
    }
}

// Tries two changes per byte. A rejected input must name an offset within the bytes; an accepted
// one must pass the round-trip check, so a changed value is either refused or kept faithfully.
TEST_P(DamagedFixture, EveryBitFlipIsAnErrorOrARecordThatRoundTrips) {
    Bytes bytes = SaveFixtureCases::Bytes(GetParam().file);
    int accepted = 0;
    // Two flips per byte: one bit (a different one at each position) and all eight.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (std::uint8_t mask : {static_cast<std::uint8_t>(1U << (at % 8)), std::uint8_t{0xFF}}) {
            Bytes flipped = bytes;
            flipped[at] ^= mask;
            SaveDecodeResult result = SaveFileReader::Decode(flipped);
            if (!result.Ok()) {
                ASSERT_LE(result.Error().offset, flipped.size()) << result.Error().Describe();
                continue;
            }
            ++accepted;
            SaveFileRoundTrip::Report report = SaveFileRoundTrip::Check(flipped);
            ASSERT_EQ(report.outcome, SaveFileRoundTrip::Outcome::RoundTripped)
                << "byte " << at << " mask " << int(mask) << ": " << report.detail;
        }
    }
    // Flips inside texts and counters decode to other records; the checks above ran on them.
    EXPECT_GT(accepted, 0);
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, DamagedFixture, ::testing::ValuesIn(SaveFixtureCases::All()),
                         [](const auto& info) {
                             // Test names may not contain dots or hyphens, so "first-run.bin"
                             // becomes "first_run".
                             std::string name = info.param.file.substr(0, info.param.file.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace deadeye::test
