// Writes a progress record as the binary object graph the save file holds. Object ids, record
// order and the sharing of class descriptions follow the standard formatter exactly, so the
// bytes match what the runtime that wrote the first save files writes for the same record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/save/ByteWriter.h"
#include "data/save/ClassDescriptionBytes.h"
#include "data/save/GameSaveData.h"
#include "data/save/StreamCodes.h"

namespace deadeye {

class SaveFileWriter {
public:
    static std::vector<std::uint8_t> Encode(const GameSaveData& record);

private:
    // What an object of the graph is; one object can be reached under several kinds.
    enum class Kind { Root, Library, GunsDictionary, UpdateDictionary, GunsEntries, UpdateEntries, ModeList, ModeItems, GunsModel, Comparer, Text };
    struct Identity {
        const void* address = nullptr;
        Kind kind = Kind::Root;
        bool operator==(const Identity&) const = default;
    };
    struct Pending {
        Identity identity;
        std::int32_t id = 0;
    };
    // The first description written under a class name, which later records may share.
    struct WrittenClass {
        const std::string* className = nullptr;
        std::int32_t id = 0;
        const ClassDescriptionBytes* description = nullptr;
    };

    explicit SaveFileWriter(const GameSaveData& record);
    std::vector<std::uint8_t> Run();

    // The id of an object, counting one id per look-up as the standard formatter does (a
    // repeated look-up of the object just looked up is free). Second: whether it is new.
    std::pair<std::int32_t, bool> IdOf(Identity identity);
    std::pair<std::int32_t, bool> TextId(const std::string& text);
    // Value types get a fresh negative id and are written inline.
    std::int32_t ValueTypeId() { return -(nextId_++); }

    // Gives the object an id, queues it when new and writes a reference to it.
    void Reference(Identity identity);
    void WriteObject(const Pending& pending);
    void ClassHeader(std::int32_t id, const ClassDescriptionBytes& description);
    void Text(const std::string& text);
    void Nulls(std::int32_t count);

    void WriteRoot(std::int32_t id);
    template <class Value>
    void WriteDictionary(const OrderedDictionary<Value>& dictionary, std::int32_t id,
                         const ClassDescriptionBytes& withEntries, const ClassDescriptionBytes& withoutEntries,
                         Kind entriesKind);
    void WriteGunsEntries(const OrderedDictionary<GunsModelData>& dictionary, std::int32_t id);
    void WriteUpdateEntries(const OrderedDictionary<std::int32_t>& dictionary, std::int32_t id);
    void EntryArrayHeader(std::int32_t id, std::size_t length, const std::string& entryClass);
    void WriteModeList(const VersionedList<std::string>& list, std::int32_t id);
    void WriteModeItems(const VersionedList<std::string>& list, std::int32_t id);
    void WriteGunsModel(const GunsModelData& model, std::int32_t id);

    const GameSaveData& record_;
    ByteWriter out_;
    std::int32_t nextId_ = 1;
    Identity previous_;
    std::int32_t previousId_ = 0;
    // Every object of the record is held by value and so reached once; only the comparer is
    // shared by all dictionaries.
    std::int32_t comparerId_ = 0;
    std::int32_t libraryId_ = 0;
    std::vector<WrittenClass> classes_;
    // Objects given an id and not yet written, in the order they were met.
    std::vector<Pending> queue_;
    std::size_t queueHead_ = 0;
    // A record's distinct texts (rifle keys, part keys, modes) fit this buffer.
    std::array<std::byte, 2048> textBuffer_;
    std::pmr::monotonic_buffer_resource textMemory_{textBuffer_.data(), textBuffer_.size()};
    // Each distinct text -> its object id; views into the record, which outlives the writer.
    std::pmr::unordered_map<std::string_view, std::int32_t> textIds_{&textMemory_};
};

}  // namespace deadeye
