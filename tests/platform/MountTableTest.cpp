/*
 * Checks UserMountPoints against tables in the kernel's mountinfo format, one table per case. Each
 * case expects only points strictly below /mnt, /media or /run/media, in the table's order and
 * each only once, with octal escapes decoded. Lines cut short before the mount point are skipped.
 */
#include "platform/sys/MountTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Lines as the kernel writes them: id, parent, device, root, mount point,
// options, optional fields, "-", kind, source, super-block options.
std::string Line(const std::string& point, const std::string& kind = "ext4")
{
    // Only the mount point (the fifth field) and the filesystem kind after the "-" vary. The fixed
    // fields keep every line well formed, so cases differ only in where and what is mounted.
    return "40 27 8:17 / " + point + " rw,relatime shared:20 - " + kind + " /dev/sdb1 rw\n";
}

TEST(MountTable, UserMountPointsAreTheMountsBelowTheUsualFoldersDecodedInOrderOnce)
{
    // None of these points lies below the three folders, so mixed into a table they must add
    // nothing. The fuse mount under /tmp is left out whatever its filesystem kind.
    const std::string systemMounts =
        "21 27 0:20 / /proc rw,relatime - proc proc rw\n" + Line("/", "ext4") + Line("/run", "tmpfs")
        + Line("/boot") + Line("/home/anna") + Line("/tmp/lorvane-share", "fuse.slow-file-system");
    const struct {
        const char* name;
        std::string table;
        std::vector<std::string> points;
    } cases[] = {
        {"none of the system's own mounts", systemMounts, {}},
        {"each of the three folders, in the table's order",
         Line("/run/media/anna/STICK") + systemMounts + Line("/mnt/nas") + Line("/media/anna/CARD"),
         {"/run/media/anna/STICK", "/mnt/nas", "/media/anna/CARD"}},
        {"the folders themselves are no volume", Line("/mnt") + Line("/media") + Line("/run/media"), {}},
        {"only below the folder, not a name that starts like it",
         Line("/mntx") + Line("/mnt2/disk") + Line("/media-old/x") + Line("/run/mediax/y") + Line("/mnt/x"),
         {"/mnt/x"}},
        {"a point mounted twice (one over the other) once",
         Line("/mnt/nas") + Line("/media/a") + Line("/mnt/nas", "fuse.sshfs"), {"/mnt/nas", "/media/a"}},
        {"octal escapes decoded: blank, tab, line break, backslash",
         Line(R"(/media/anna/MY\040STICK)") + Line(R"(/mnt/a\011b)") + Line(R"(/mnt/two\012lines)")
             + Line(R"(/mnt/back\134slash)"),
         {"/media/anna/MY STICK", "/mnt/a\tb", "/mnt/two\nlines", "/mnt/back\\slash"}},
        {"an escape that is cut short or not octal is kept as written",
         Line(R"(/mnt/a\04)") + Line(R"(/mnt/b\089)"), {R"(/mnt/a\04)", R"(/mnt/b\089)"}},
        {"an escaped blank that only looks like the folder below it", Line(R"(/mnt\040x/y)"), {}},
        {"a last line without its line break", "40 27 8:17 / /mnt/last rw - ext4 /dev/sdb1 rw", {"/mnt/last"}},
        {"lines cut short before the mount point are passed over",
         "40 27 8:17 /\n40 27\n\n" + Line("/media/ok"), {"/media/ok"}},
        {"an empty table", "", {}},
    };
    // The name labels a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(UserMountPoints(c.table), c.points) << c.name;
}

} // namespace
