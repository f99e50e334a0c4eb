/*
 * corvane-emulator: runs one ARM program of the board build on this machine, through qemu-user.
 * A host program; ctest puts it in front of every test of a cross build:
 *
 *     corvane-emulator ENTRY-FILE EMULATOR [EMULATOR-ARGS...] PROGRAM [ARGS...]
 *
 * Before it hands over to EMULATOR it does three things, none of which changes anything outside
 * the process tree it starts:
 *
 * 1. It enters private PID and mount namespaces, inside a user namespace of its own (in which its
 *    own user and group are root) where the kernel allows it, and runs the emulator there with a
 *    /proc of its own, as PrivateIpcNamespace::enter() runs a test program (a first process that
 *    reaps orphans, the program as its child, the launcher waiting outside and passing on the
 *    signals that ask a program to stop); so whatever the emulated program does with signals stays
 *    inside. In the user namespace it mounts a binfmt_misc instance, which the kernel keeps for
 *    that namespace (Linux 6.7 and later), with the emulator's own entry (ENTRY-FILE, one
 *    ":name:type:..." line) registered in it: ARM programs that the program starts then run
 *    through the emulator as well. Where that is not possible the machine's own registration, if
 *    any, still applies.
 * 2. It checks that an ARM program can be started by exec; if not, it sets
 *    CORVANE_NO_CHILD_PROGRAMS to the reason, and the tests that start the project's own programs
 *    skip with it.
 * 3. It installs a seccomp filter that makes waitid(P_PIDFD, ...) fail with ENOSYS. qemu-user 7.2
 *    passes that call through but rejects clone(CLONE_PIDFD), so Qt's QProcess would take the
 *    pidfd path, believe its child has pid -1 and later send its signals to kill(-1, ...). With the
 *    call refused, Qt falls back to plain fork().
 *
 * With CORVANE_EMULATOR_NO_BINFMT set it registers nothing, to try the tests' skip path.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__)
#define HOST_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define HOST_AUDIT_ARCH AUDIT_ARCH_AARCH64
#else
#error "corvane-emulator: unknown host architecture"
#endif

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

static char g_reason[512];

static int write_file(const char *path, const char *text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t len = strlen(text);
    ssize_t n = write(fd, text, len);
    int saved = errno;
    close(fd);
    errno = saved;
    return n == (ssize_t)len ? 0 : -1;
}

static int read_entry(const char *path, char *line, size_t size)
{
    FILE *f = fopen(path, "re");
    if (!f)
        return -1;
    int found = -1;
    while (fgets(line, (int)size, f)) {
        if (line[0] == ':') {
            line[strcspn(line, "\n")] = '\0';
            found = 0;
            break;
        }
    }
    fclose(f);
    return found;
}

/* The user and group become root of the new user namespace: binfmt_misc's register file there
 * belongs to that root. */
static int map_own_ids_to_root(unsigned uid, unsigned gid)
{
    char map[64];
    snprintf(map, sizeof map, "0 %u 1\n", uid);
    write_file("/proc/self/setgroups", "deny\n");
    if (write_file("/proc/self/uid_map", map) != 0)
        return -1;
    snprintf(map, sizeof map, "0 %u 1\n", gid);
    return write_file("/proc/self/gid_map", map);
}

static void end_like(int status)
{
    if (WIFEXITED(status))
        _exit(WEXITSTATUS(status));
    int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, NULL);
    raise(sig);
    _exit(128 + sig);
}

/* The signals that ask a program to stop or to act: passed on inwards, so that the emulated
 * program sees them as if it had been started directly. */
static const int g_passed_on[] = { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 };
static volatile pid_t g_inner = 0;

static void pass_on(int sig)
{
    if (g_inner > 0)
        kill(g_inner, sig);
}

static void pass_signals_to(pid_t pid)
{
    g_inner = pid;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = pass_on;
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof g_passed_on / sizeof g_passed_on[0]; ++i)
        sigaction(g_passed_on[i], &sa, NULL);
}

/* The launcher, outside: waits for the namespace's first process, which reports the emulated
 * program's wait status through the pipe before it ends. */
static void follow_namespace(pid_t init, int statusFd)
{
    pass_signals_to(init);
    int status = 0;
    while (waitpid(init, &status, 0) < 0) {
        if (errno != EINTR)
            _exit(125);
    }
    int programStatus = 0;
    if (read(statusFd, &programStatus, sizeof programStatus) == sizeof programStatus)
        end_like(programStatus);
    end_like(status);
}

/* The namespace's first process: reaps every orphan until the emulated program (not PID 1, an
 * ordinary process, so that the emulator's own handling of signals works as usual) ends, then
 * reports how it ended and ends too, which ends every process left inside. */
static void reap_until_program_ends(pid_t program, int statusFd)
{
    pass_signals_to(program);
    for (;;) {
        int status = 0;
        pid_t pid = wait(&status);
        if (pid == program) {
            ssize_t n = write(statusFd, &status, sizeof status);
            (void)n;
            _exit(0);
        }
        if (pid < 0 && errno != EINTR)
            _exit(125);
    }
}

/* Step 1: private PID and mount namespaces, in a user namespace of their own where the kernel
 * allows it, and there a binfmt_misc instance with the emulator's entry. Returns in the process
 * that goes on to the emulator, inside; the launcher itself and the namespace's first process wait
 * and never return. */
static void enter_namespaces(const char *entryFile)
{
    char entry[1024];
    int haveEntry = entryFile && read_entry(entryFile, entry, sizeof entry) == 0;
    if (!entryFile)
        snprintf(g_reason, sizeof g_reason, "CORVANE_EMULATOR_NO_BINFMT is set");
    else if (!haveEntry)
        snprintf(g_reason, sizeof g_reason, "no binfmt entry in %s", entryFile);

    const unsigned uid = (unsigned)getuid(), gid = (unsigned)getgid();
    int ownUsers = 0;
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID) == 0 && map_own_ids_to_root(uid, gid) == 0) {
        ownUsers = 1;
    } else if (unshare(CLONE_NEWNS | CLONE_NEWPID) != 0) {
        /* The test programs still enter namespaces of their own. */
        snprintf(g_reason, sizeof g_reason, "no private namespaces for the emulator: %s", strerror(errno));
        return;
    }
    if (!ownUsers && !g_reason[0])
        snprintf(g_reason, sizeof g_reason, "no user namespace of its own");

    int alive[2], report[2];
    if (pipe2(alive, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
        perror("corvane-emulator: pipe");
        exit(125);
    }
    signal(SIGCHLD, SIG_DFL);
    fflush(NULL);
    pid_t init = fork();
    if (init < 0) {
        perror("corvane-emulator: fork");
        exit(125);
    }
    if (init > 0) {
        close(alive[0]);
        close(report[1]);
        follow_namespace(init, report[0]);
    }
    /* The first process of the namespace dies with the launcher, and takes the namespace along. */
    close(alive[1]);
    close(report[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct pollfd launcher = { alive[0], POLLIN, 0 };
    if (poll(&launcher, 1, 0) > 0)
        _exit(125);
    close(alive[0]);
    pid_t program = fork();
    if (program < 0)
        _exit(125);
    if (program > 0)
        reap_until_program_ends(program, report[1]);
    close(report[1]);

    if (mount(NULL, "/", NULL, MS_REC | MS_PRIVATE, NULL) != 0)
        return;
    mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, NULL);
    /* Outside a user namespace of its own binfmt_misc is the machine's one: never touched. */
    if (!ownUsers || !haveEntry)
        return;
    if (mount("binfmt_misc", "/proc/sys/fs/binfmt_misc", "binfmt_misc", MS_NOSUID | MS_NODEV | MS_NOEXEC, NULL) != 0) {
        snprintf(g_reason, sizeof g_reason,
                 "no binfmt_misc instance of its own in a user namespace (needs Linux 6.7 or later): %s",
                 strerror(errno));
        return;
    }
    if (write_file("/proc/sys/fs/binfmt_misc/register", entry) != 0 && errno != EEXIST)
        snprintf(g_reason, sizeof g_reason, "cannot register %s: %s", entryFile, strerror(errno));
}

/* Step 2: the smallest ARM EABI5 program there is (exit(0)), started by exec. */
static int arm_programs_start(void)
{
    static const uint32_t code[] = { 0xe3a00000u /* mov r0, #0 */, 0xe3a07001u /* mov r7, #1 */,
                                     0xef000000u /* svc #0 */ };
    unsigned char elf[52 + 32 + sizeof code];
    memset(elf, 0, sizeof elf);
    const uint32_t base = 0x10000u, entry = base + 52 + 32;
    memcpy(elf, "\x7f" "ELF\x01\x01\x01", 7);
    elf[16] = 2;          /* ET_EXEC */
    elf[18] = 40;         /* EM_ARM */
    elf[20] = 1;          /* EV_CURRENT */
    memcpy(elf + 24, &entry, 4);
    elf[28] = 52;         /* e_phoff */
    const uint32_t flags = 0x05000400u; /* EABI5, hard-float */
    memcpy(elf + 36, &flags, 4);
    elf[40] = 52;         /* e_ehsize */
    elf[42] = 32;         /* e_phentsize */
    elf[44] = 1;          /* e_phnum */
    uint32_t ph[8] = { 1 /* PT_LOAD */, 0, base, base, sizeof elf, sizeof elf, 5 /* R+X */, 0x1000 };
    memcpy(elf + 52, ph, sizeof ph);
    memcpy(elf + 84, code, sizeof code);

    char path[] = "/tmp/corvane-emulator-probe-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    int written = write(fd, elf, sizeof elf) == (ssize_t)sizeof elf && fchmod(fd, 0700) == 0;
    close(fd);
    int ok = 0;
    if (written) {
        pid_t pid = fork();
        if (pid == 0) {
            char *argv[] = { path, NULL };
            char *envp[] = { NULL };
            execve(path, argv, envp);
            _exit(127);
        }
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid)
            ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    unlink(path);
    return ok;
}

/* Step 3. */
static int refuse_pidfd_waitid(void)
{
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, HOST_AUDIT_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_waitid, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, P_PIDFD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog prog = { (unsigned short)(sizeof filter / sizeof filter[0]), filter };
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog, 0, 0);
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s ENTRY-FILE EMULATOR [EMULATOR-ARGS...] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    enter_namespaces(getenv("CORVANE_EMULATOR_NO_BINFMT") ? NULL : argv[1]);

    if (arm_programs_start()) {
        unsetenv("CORVANE_NO_CHILD_PROGRAMS");
    } else {
        char text[640];
        snprintf(text, sizeof text,
                 "under emulation an ARM program cannot start another one here (binfmt_misc has no "
                 "entry for ARM; %s)", g_reason[0] ? g_reason : "none registered");
        setenv("CORVANE_NO_CHILD_PROGRAMS", text, 1);
    }

    if (refuse_pidfd_waitid() != 0) {
        fprintf(stderr, "corvane-emulator: cannot install the seccomp filter: %s\n", strerror(errno));
        return 2;
    }
    execvp(argv[2], argv + 2);
    fprintf(stderr, "corvane-emulator: %s: %s\n", argv[2], strerror(errno));
    return 127;
}
