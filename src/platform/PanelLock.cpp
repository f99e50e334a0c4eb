#include "platform/PanelLock.h"

#include "platform/ShareMemory.h"

#include <sys/ipc.h>
#include <sys/sem.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace PanelLock {

namespace {

int g_id = -1;     // the semaphore this process holds, or -1

std::string keyText()
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(Key));
    return text;
}

// The mode a new lock gets: the segments' owner and group access, and reading for every user.
int lockMode()
{
    return (CShareMemory::creationMode() & 0660) | 0444;
}

} // namespace

Result acquire(std::string *message)
{
    if (g_id >= 0)
        return Result::Taken;
    const std::string name = "the panel lock (System V semaphore key " + keyText() + ")";
    const auto unguarded = [&](const std::string &why) {
        if (message)
            *message = "Cannot use " + name + ": " + why + "; starting without it";
        return Result::Unavailable;
    };
    const auto heldElsewhere = [&](int semaphore) {
        if (message) {
            const int pid = semctl(semaphore, 0, GETPID);
            *message = "Another panel already runs on these segments (" + (pid > 0 ? "process " + std::to_string(pid)
                                                                                   : std::string("another process"))
                    + " holds " + name + "); this one does not start";
        }
        return Result::HeldElsewhere;
    };

    // A new semaphore is 0: free. Taking it raises it to 1, which the kernel undoes at exit.
    int id = semget(Key, 1, IPC_CREAT | IPC_EXCL | lockMode());
    if (id < 0 && errno == EEXIST)
        id = semget(Key, 1, 0);
    if (id < 0)
        return unguarded(std::strerror(errno));
    semid_ds state {};
    if (semctl(id, 0, IPC_STAT, &state) != 0)
        return unguarded(std::string("it cannot be examined: ") + std::strerror(errno));
    const IpcTrust::Verdict verdict = CShareMemory::judge(state.sem_perm);
    if (verdict != IpcTrust::Verdict::Trusted)
        return unguarded(CShareMemory::describe(state.sem_perm) + ": " + IpcTrust::reason(verdict));

    // Both operations or neither: free (0) and then taken (1) in one step.
    sembuf take[2] = {};
    take[0].sem_num = 0;
    take[0].sem_op = 0;
    take[0].sem_flg = IPC_NOWAIT;
    take[1].sem_num = 0;
    take[1].sem_op = 1;
    take[1].sem_flg = IPC_NOWAIT | SEM_UNDO;
    if (semop(id, take, 2) == 0) {
        g_id = id;
        return Result::Taken;
    }
    const int error = errno;
    if (error == EAGAIN)
        return heldElsewhere(id);
    if (error == EACCES) {
        // A panel of a user who may read the lock but not take it still sees another panel's.
        const int value = semctl(id, 0, GETVAL);
        if (value > 0)
            return heldElsewhere(id);
        return unguarded("this user may not take it");
    }
    return unguarded(std::strerror(error));
}

void release()
{
    if (g_id < 0)
        return;
    sembuf give {};
    give.sem_num = 0;
    give.sem_op = -1;
    give.sem_flg = IPC_NOWAIT | SEM_UNDO;
    semop(g_id, &give, 1);
    g_id = -1;
}

} // namespace PanelLock
