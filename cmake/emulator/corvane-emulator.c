/*
 * corvane-emulator: runs one ARM program of the board build on this machine, through qemu-user.
 * A host program; ctest puts it in front of every test of a cross build:
 *
 *     corvane-emulator ENTRY-FILE EMULATOR [EMULATOR-ARGS...] PROGRAM [ARGS...]
 *
 * Before it hands over to EMULATOR it does three things, none of which changes anything outside
 * the process tree it starts:
 *
 * 1. It enters a user namespace and a mount namespace of its own (mapping its own user and group)
 *    and mounts a binfmt_misc instance there, which the kernel keeps for that user namespace
 *    (Linux 6.7 and later), with the emulator's own entry (ENTRY-FILE, one ":name:type:..." line)
 *    registered in it. ARM programs that the program starts then run through the emulator as well.
 *    Where that is not possible the machine's own registration, if any, still applies.
 * 2. It checks that an ARM program can be started by exec; if not, it sets
 *    CORVANE_NO_CHILD_PROGRAMS to the reason, and the tests that start the project's own programs
 *    skip with it.
 * 3. It installs a seccomp filter that makes waitid(P_PIDFD, ...) fail with ENOSYS. qemu-user 7.2
 *    passes that call through but rejects clone(CLONE_PIDFD), so Qt's QProcess would take the
 *    pidfd path, believe its child has pid -1 and later send its signals to kill(-1, ...). With the
 *    call refused, Qt falls back to plain fork().
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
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

/* Step 1: a binfmt_misc instance of this process tree's own. */
static void register_private_binfmt(const char *entryFile)
{
    char entry[1024];
    if (read_entry(entryFile, entry, sizeof entry) != 0) {
        snprintf(g_reason, sizeof g_reason, "no binfmt entry in %s: %s", entryFile, strerror(errno));
        return;
    }
    const unsigned uid = (unsigned)getuid(), gid = (unsigned)getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        snprintf(g_reason, sizeof g_reason, "no user namespace: %s", strerror(errno));
        return;
    }
    char map[64];
    snprintf(map, sizeof map, "%u %u 1\n", uid, uid);
    write_file("/proc/self/setgroups", "deny\n");
    if (write_file("/proc/self/uid_map", map) != 0) {
        snprintf(g_reason, sizeof g_reason, "cannot map the user: %s", strerror(errno));
        return;
    }
    snprintf(map, sizeof map, "%u %u 1\n", gid, gid);
    if (write_file("/proc/self/gid_map", map) != 0) {
        snprintf(g_reason, sizeof g_reason, "cannot map the group: %s", strerror(errno));
        return;
    }
    if (mount(NULL, "/", NULL, MS_REC | MS_PRIVATE, NULL) != 0
        || mount("binfmt_misc", "/proc/sys/fs/binfmt_misc", "binfmt_misc", MS_NOSUID | MS_NODEV | MS_NOEXEC, NULL) != 0) {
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
    if (!getenv("CORVANE_EMULATOR_NO_BINFMT"))
        register_private_binfmt(argv[1]);
    else
        snprintf(g_reason, sizeof g_reason, "CORVANE_EMULATOR_NO_BINFMT is set");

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
