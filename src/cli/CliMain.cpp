#include "cli/CliMain.h"

#include "app/PlatformSettings.h"

namespace Cli {

int Run(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    App::ApplyPlatformSettings();
    (void)arguments;
    (void)out;
    (void)err;
    return 0;
}

} // namespace Cli
