// Loading the window module and handing it the play command.
#include "app/WindowModule.h"

#include "app/ExitStatus.h"
#include "platform/app/SharedModule.h"
#include "platform/log/Log.h"

namespace deadeye {

int WindowModule::Play(const WindowedOptions& options) {
    std::string error;
    const std::optional<SharedModule> module = SharedModule::OpenBesideExecutable(kFileName, error);
    EntryPoint* run = module ? module->Find<EntryPoint>(kEntryPointName, error) : nullptr;
    if (!run) {
        Log::Line("cannot play in a window: ", error);
        return ExitStatus::kNoWindow;
    }
    return run(&options);
}

}  // namespace deadeye
