// The state of one content load: where in which file we are, the errors so far, references
// that wait until the whole tree exists, and the services that resolve them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace deadeye {

class Object;
class GameObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    // Enters a JSON member or array element for the lifetime of the scope.
    class Scope {
    public:
        Scope(LoadContext& context, const std::string& key) : context_(context) { context_.path_.push_back(Escape(key)); }
        Scope(LoadContext& context, std::size_t index) : context_(context) { context_.path_.push_back(std::to_string(index)); }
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
    static std::string Escape(const std::string& key);

    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<std::pair<std::vector<std::string>, std::function<void()>>> deferred_;
};

}  // namespace deadeye
