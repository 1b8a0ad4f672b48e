// Reading templates and data assets from the content folder, once each.
#include "platform/content/ContentLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/content/DataAsset.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/ParsedJsonCache.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeRegistry.h"

namespace deadeye {

namespace {

// Content paths are relative and stay inside the folder: no leading slash, no ".." among the
// parts between slashes.
bool IsContentPath(const std::string& path) {
    // A NUL is refused because the file is opened through a C string, which would end there and
    // name a different file.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos)
        return false;
    // Each pass compares one whole part, so "a/../b" is refused at its second part while "a..b"
    // passes. The last part ends at the path's size, which puts start past it and ends the loop.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The file's bytes; nothing when it cannot be opened. A regular file's size lets its bytes
// arrive in one read (with room to see its end); anything else, or a file that grew meanwhile,
// is read on to its end. A read error ends the bytes where it happens.
std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat info {};
    // The extra byte keeps the buffer from being full after the first read: a 100-byte file gets
    // 101 bytes, so the next read can return 0 without growing it.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    constexpr std::size_t kMore = 4096;
    std::size_t have = 0;
    for (;;) {
        // Room has to be made before reading, because a read of zero bytes returns 0 and would
        // pass for the end of the file. This also gives a file that is not regular its first
        // buffer.
        if (have == bytes.size()) bytes.resize(have + kMore);
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        // A signal interrupted the read before any bytes arrived, so it is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // Cuts off the unused room, which would otherwise reach the JSON parser as trailing zero
    // bytes.
    bytes.resize(have);
    return bytes;
}

// Resolves "Child/Grandchild" below a template's root; "" or "." is the root itself.
GameObject* FindBelow(GameObject* root, const std::string& path, std::string& error) {
    if (path.empty() || path == ".") return root;
    Transform* found = root->transform()->Find(path);
    if (found == nullptr) error = "no object \"" + path + "\" inside \"" + root->name() + "\"";
    return found ? found->gameObject() : nullptr;
}

}  // namespace

std::filesystem::path ContentLibrary::DefaultRoot() {
    // A variable that is set but empty counts as unset, and the folder compiled in is used.
    if (const char* dir = std::getenv("DEADEYE_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
    return DEADEYE_CONTENT_DIR;
}

ContentLibrary::ContentLibrary(World& world) : world_(world), root_(DefaultRoot()) {}
ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // The settings are read again from the new root at the next project() call. Templates and
    // assets already loaded stay cached.
    project_.reset();
}

const ProjectSettings& ContentLibrary::project() {
    if (!project_) {
        // The defaults are put in place before the file is read, so a missing or unreadable file
        // leaves them standing and is not tried again on each call.
        project_.emplace();
        std::string error;
        if (std::filesystem::exists(root_ / "project.json")) {
            LoadContext context("project.json");
            if (auto json = ReadJson("project.json", error)) project_->Load(*json, context);
            else context.AppendErrors({error});  // already "file: pointer: message"
            for (const std::string& e : context.errors()) Log::Write(e);
        }
    }
    return *project_;
}

std::optional<std::filesystem::path> ContentLibrary::FilePath(const std::string& relativePath, std::string& error) const {
    if (!IsContentPath(relativePath)) {
        error = relativePath + ": not a path inside the content folder";
        return std::nullopt;
    }
    // Joining an absolute path would discard root_ altogether, which is one reason the check above
    // refuses a leading slash.
    return root_ / relativePath;
}

std::shared_ptr<const nlohmann::json> ContentLibrary::ReadJson(const std::string& relativePath, std::string& error) const {
    const auto file = FilePath(relativePath, error);
    if (!file) return nullptr;
    auto bytes = ReadBytes(*file);
    if (!bytes) {
        error = relativePath + ": cannot be read";
        return nullptr;
    }
    try {
        return ParsedJsonCache::Parse(*file, std::move(*bytes));
    } catch (const nlohmann::json::parse_error& e) {
        // This handler has to come before the general one, its base class, and only parse_error
        // carries the byte position.
        error = relativePath + ": /: malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what();
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // Well-formed text with a number beyond the doubles' range, which no value can hold.
        error = relativePath + ": /: malformed JSON: " + e.what();
        return nullptr;
    }
}

void ContentLibrary::InstallResolvers(LoadContext& context) {
    // The resolvers capture this library, so the context must not outlive it. Template and Asset
    // collect a list of errors while a resolver can report one, so only the first is passed on.
    context.resolveTemplate = [this](const std::string& name, std::string& error) {
        std::vector<std::string> nested;
        GameObject* found = Template(name, nested);
        if (!nested.empty()) error = nested.front();
        return found;
    };
    context.resolveAsset = [this](const std::string& path, std::string& error) {
        std::vector<std::string> nested;
        Object* found = Asset(path, nested);
        if (!nested.empty()) error = nested.front();
        return found;
    };
}

GameObject* ContentLibrary::Template(const std::string& name, std::vector<std::string>& errors) {
    // Only templates that loaded without errors are cached, so a failed one is read and reported
    // again at the next request.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    const std::string file = "templates/" + name + ".json";
    // loading_ holds the files being built, outermost first. If A contains B and B contains A, the
    // second request for A finds its file still listed and stops the recursion. Assets share the
    // list, so a loop running through both kinds is caught too.
    if (std::find(loading_.begin(), loading_.end(), file) != loading_.end()) {
        errors.push_back(file + ": /: the template contains itself");
        return nullptr;
    }
    std::string error;
    auto json = ReadJson(file, error);
    if (!json) {
        errors.push_back(error);
        return nullptr;
    }
    loading_.push_back(file);
    LoadContext context(file);
    GameObject* root = nullptr;
    // root is captured by reference because it is still null here. Paths resolve only after Build
    // has returned, which is when RunDeferred runs.
    context.resolvePath = [&root](const std::string& path, std::string& e) { return root ? FindBelow(root, path, e) : nullptr; };
    InstallResolvers(context);
    ObjectBuilder builder(world_, *this, context);
    root = builder.Build(*json, nullptr);
    context.RunDeferred();
    // The file stays listed through the deferred steps as well, so a template they ask for is
    // still checked against it.
    loading_.pop_back();
    if (!context.ok() || root == nullptr) {
        // Build may have made objects before an error turned up; they are removed from the world
        // so that no half-built template remains.
        world_.DestroyNow(builder.built());
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    // templates_ keeps a bare pointer across scene loads, so the root must not be destroyed with a
    // scene.
    root->dontDestroyOnLoad_ = true;
    templates_[name] = root;
    return root;
}

Object* ContentLibrary::Asset(const std::string& path, std::vector<std::string>& errors) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        errors.push_back(path + ": /: the asset refers to itself");
        return nullptr;
    }
    std::string error;
    auto json = ReadJson(path, error);
    if (!json) {
        errors.push_back(error);
        return nullptr;
    }
    LoadContext context(path);
    // The order matters: the JSON is const, and indexing a const object by a key it lacks is
    // undefined, so contains is asked first.
    if (!json->is_object() || !json->contains("type") || !(*json)["type"].is_string()) {
        context.Error("an asset needs a \"type\" string");
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    const std::string typeName = (*json)["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr || type->kind != TypeInfo::Kind::Asset || !type->create) {
        LoadContext::Scope scope(context, "type");
        context.Error("unknown asset type \"" + typeName + "\"");
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    std::unique_ptr<Object> created = type->create();
    auto* asset = dynamic_cast<DataAsset*>(created.get());
    if (asset == nullptr) {
        context.Error("\"" + typeName + "\" is not a data asset type");
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    // Ownership moves to a DataAsset pointer only after the cast has succeeded; until then created
    // still frees the object on the early return.
    created.release();
    std::unique_ptr<DataAsset> owned(asset);
    asset->assetPath_ = path;
    // The name is the file name without its extension: "guns/pistol.json" gives "pistol".
    asset->set_name(std::filesystem::path(path).stem().string());
    // Listed before the fields load, since they can refer to other assets and templates that lead
    // back here.
    loading_.push_back(path);
    InstallResolvers(context);
    // Unknown members are reported without stopping, so the errors of the fields are gathered in
    // the same pass. Any one of them still fails the asset below.
    for (const auto& [key, value] : json->items())
        if (key != "type" && key != "fields") {
            LoadContext::Scope scope(context, key);
            context.Error("unknown member \"" + key + "\" of an asset");
        }
    if (json->contains("fields")) {
        LoadContext::Scope scope(context, "fields");
        ObjectBuilder builder(world_, *this, context);
        builder.LoadObjectFields(*asset, (*json)["fields"]);
    }
    context.RunDeferred();
    loading_.pop_back();
    if (!context.ok()) {
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        // The unfinished asset is freed here by owned, and nothing is cached.
        return nullptr;
    }
    // The library keeps ownership; callers get a bare pointer, the same one on every later request
    // for this path.
    return (assets_[path] = std::move(owned)).get();
}

std::vector<std::string> ContentLibrary::ListFiles(const std::string& folder) const {
    std::vector<std::string> files;
    std::error_code ec;
    const auto base = root_ / folder;
    if (!std::filesystem::is_directory(base, ec)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(std::filesystem::relative(entry.path(), root_).generic_string());
    // Directory iteration has no fixed order; sorting gives the same list on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace deadeye
