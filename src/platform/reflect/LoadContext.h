// The state of one content load: where in which file we are, the errors so far, references
// that wait until the whole tree exists, and the services that resolve them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace deadeye {

class Object;
class GameObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    // Enters a JSON member or array element for the lifetime of the scope. The key is held by
    // view, so it must outlive the scope: a member name of the document or a literal.
    class Scope {
    public:
        Scope(LoadContext& context, const std::string& key) : context_(context) { context_.path_.push_back({key, 0}); }
        template <std::size_t N>
        Scope(LoadContext& context, const char (&key)[N]) : context_(context) {
            context_.path_.push_back({std::string_view(key, N - 1), 0});
        }
        Scope(LoadContext& context, std::string&& key) = delete;
        Scope(LoadContext& context, std::size_t index) : context_(context) { context_.path_.push_back({{}, index + 1}); }
        ~Scope() { context_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context_;
    };

    // Records "file: /json/pointer: message".
    void Error(const std::string& message);
    std::string Pointer() const;
    const std::string& file() const { return file_; }
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    void AppendErrors(const std::vector<std::string>& errors) { errors_.insert(errors_.end(), errors.begin(), errors.end()); }

    // Runs after every object of the tree exists, with the current pointer restored for errors.
    void Defer(std::function<void()> fixup);
    void RunDeferred();

    // Resolvers set by the loader. Each returns null and sets error when it cannot resolve.
    std::function<GameObject*(const std::string& path, std::string& error)> resolvePath;
    std::function<GameObject*(const std::string& name, std::string& error)> resolveTemplate;
    std::function<Object*(const std::string& path, std::string& error)> resolveAsset;

private:
    // One step of the pointer: a member name as written, or an array element (index + 1), or,
    // for a deferred fixup, the whole pointer it was made at, already escaped.
    struct Step {
        std::string_view key;
        std::size_t element = 0;
        bool escaped = false;
    };

    std::string file_;
    std::vector<Step> path_;
    std::vector<std::string> errors_;
    std::vector<std::pair<std::string, std::function<void()>>> deferred_;
};

}  // namespace deadeye
