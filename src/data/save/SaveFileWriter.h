// Writes a progress record as the binary object graph the save file holds. Object ids, record
// order and the sharing of class descriptions follow the standard formatter exactly, so the
// bytes match what the runtime that wrote the first save files writes for the same record.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/save/ByteWriter.h"
#include "data/save/GameSaveData.h"
#include "data/save/StreamCodes.h"

namespace deadeye {

class SaveFileWriter {
public:
    static std::vector<std::uint8_t> Encode(const GameSaveData& record);

    // One member of a class description.
    struct Member {
        std::string name;
        BinaryType type = BinaryType::Primitive;
        PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive members
        std::string className;                            // for SystemClass and Class members
        bool operator==(const Member&) const = default;
    };

private:
    // What an object of the graph is; one object can be reached under several kinds.
    enum class Kind { Root, Library, GunsDictionary, UpdateDictionary, GunsEntries, UpdateEntries, ModeList, ModeItems, GunsModel, Comparer, Text };
    struct Identity {
        const void* address = nullptr;
        Kind kind = Kind::Root;
        bool operator==(const Identity&) const = default;
    };
    struct IdentityHash {
        std::size_t operator()(const Identity& identity) const {
            return std::hash<const void*>()(identity.address) ^ static_cast<std::size_t>(identity.kind);
        }
    };
    struct Pending {
        Identity identity;
        std::int32_t id = 0;
    };
    // The first description written under a class name, which later records may share.
    struct WrittenClass {
        std::int32_t id = 0;
        const std::vector<Member>* members = nullptr;
    };

    explicit SaveFileWriter(const GameSaveData& record) : record_(record) {}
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
    void ClassHeader(std::int32_t id, const std::string& className, const std::vector<Member>& members,
                     std::int32_t libraryId);
    void Text(const std::string& text);
    void Nulls(std::int32_t count);

    void WriteRoot(std::int32_t id);
    template <class Value>
    void WriteDictionary(const OrderedDictionary<Value>& dictionary, std::int32_t id, const std::string& className,
                         const std::vector<Member>& withEntries, Kind entriesKind);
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
    bool hasPrevious_ = false;
    std::unordered_map<Identity, std::int32_t, IdentityHash> ids_;
    std::unordered_map<std::string, std::int32_t> textIds_;
    std::unordered_map<std::string, WrittenClass> classes_;
    std::deque<Pending> queue_;
    std::int32_t libraryId_ = 0;
};

}  // namespace deadeye
