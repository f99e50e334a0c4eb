#include "process/Startup.h"

#ifdef CORVANE_BOARD
namespace {
// The board's Qt environment must be in place before the application object (and with it the
// platform plugin) exists, so it is applied during static initialisation.
struct BoardEnvironmentSetter
{
    BoardEnvironmentSetter()
    {
        // This runs before main(): hold the panel's signals from here on as well.
        holdSignalsUntilListening();
        SetDefEnv();
    }
};
const BoardEnvironmentSetter setDefEnv;
} // namespace
#endif

int main(int argc, char **argv)
{
    // Until the panel listens for them, SIGUSR1 (a screenshot request), SIGTERM and SIGINT wait.
    holdSignalsUntilListening();
    return runPanel(argc, argv);
}
