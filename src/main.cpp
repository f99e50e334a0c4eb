#include "PanelScreenshot.h"
#include "Startup.h"

#ifdef CORVANE_BOARD
namespace {
// The board's Qt environment must be in place before the application object (and with it the
// platform plugin) exists, so it is applied during static initialisation.
struct BoardEnvironmentSetter
{
    BoardEnvironmentSetter()
    {
        // This runs before main(): hold SIGUSR1 from here on as well.
        PanelScreenshot::holdSignalUntilListening();
        SetDefEnv();
    }
};
const BoardEnvironmentSetter setDefEnv;
} // namespace
#endif

int main(int argc, char **argv)
{
    // Until the panel listens for it, SIGUSR1 (a screenshot request) waits instead of ending it.
    PanelScreenshot::holdSignalUntilListening();
    return runPanel(argc, argv);
}
