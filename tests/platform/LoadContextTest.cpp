// Where a content error is reported: the JSON pointer of the member being read, also for
// fixups that run after the keys they were made under have gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace deadeye {
namespace {

TEST(LoadContextTest, ErrorsNameTheMemberByItsEscapedPointer) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // "#n" enters element n
        const char* pointer;
    };
    const Case cases[] = {
        {"the document itself", {}, "/"},
        {"a member", {"objects"}, "/objects"},
        {"elements and members", {"objects", "#12", "components", "#0", "fields"}, "/objects/12/components/0/fields"},
        {"a slash and a tilde in a key", {"a/b~c"}, "/a~1b~0c"},
        {"a key of only specials", {"~/"}, "/~0~1"},
        {"an empty key", {"fields", ""}, "/fields/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadContext context("scenes/Probe.json");
        std::vector<std::unique_ptr<LoadContext::Scope>> scopes;
        for (const std::string& key : c.keys) {
            if (key.size() > 1 && key[0] == '#') scopes.push_back(std::make_unique<LoadContext::Scope>(context, std::stoul(key.substr(1))));
            else scopes.push_back(std::make_unique<LoadContext::Scope>(context, key));
        }
        EXPECT_EQ(context.Pointer(), c.pointer);
        context.Error("wrong");
        ASSERT_EQ(context.errors().size(), 1u);
        EXPECT_EQ(context.errors()[0], std::string("scenes/Probe.json: ") + c.pointer + ": wrong");
    }
}

TEST(LoadContextTest, ADeferredFixupReportsWhereItWasMadeAfterItsKeysAreGone) {
    LoadContext context("templates/probe.json");
    {
        // Keys of a document that is released before the fixups run.
        auto keys = std::make_unique<std::vector<std::string>>(
            std::vector<std::string>{"components", "fields", "a rather long field name/with a slash"});
        LoadContext::Scope components(context, (*keys)[0]);
        LoadContext::Scope element(context, std::size_t{2});
        LoadContext::Scope fields(context, (*keys)[1]);
        LoadContext::Scope field(context, (*keys)[2]);
        context.Defer([&context] {
            LoadContext::Scope inner(context, "component");
            context.Error("no such component");
            // A fixup may defer more; that one reports from the same place.
            context.Defer([&context] { context.Error("later"); });
        });
        keys->assign(3, std::string(64, 'x'));
        keys.reset();
    }
    EXPECT_EQ(context.Pointer(), "/");
    context.RunDeferred();
    EXPECT_EQ(context.Pointer(), "/") << "the pointer outside the fixups is restored";
    const std::string at = "templates/probe.json: /components/2/fields/a rather long field name~1with a slash";
    EXPECT_EQ(context.errors(), (std::vector<std::string>{at + "/component: no such component", at + "/component: later"}));
}

}  // namespace
}  // namespace deadeye
