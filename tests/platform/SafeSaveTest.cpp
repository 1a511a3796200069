// Saving through a temporary file: what a save leaves when it cannot finish,
// saves through symbolic links, and the files and folders it may not write.
#include "platform/sys/SafeSave.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SaveError;

const char* NameOf(SaveError error)
{
    switch (error) {
    case SaveError::None: return "none";
    case SaveError::CannotCreate: return "cannot create";
    case SaveError::FolderNotWritable: return "folder not writable";
    case SaveError::ReadOnly: return "read-only";
    case SaveError::LinkLoop: return "link loop";
    case SaveError::TooManyLinks: return "too many links";
    case SaveError::WriteFailed: return "write failed";
    }
    return "?";
}

// The process's umask, set for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// A scratch folder with a working folder, `work`, where the saves are made,
// and a shared one, `shared`, that links lead into. Paths are relative to the
// scratch folder; a link text starting with "@/" names it absolutely.
class SaveFolders {
public:
    SaveFolders()
    {
        fs::create_directory(dir.file("work"));
        fs::create_directory(dir.file("shared"));
    }
    std::string path(const std::string& relative) const { return dir.file(relative); }
    void link(const std::string& at, const std::string& text) const
    {
        fs::create_symlink(text.rfind("@/", 0) == 0 ? dir.file(text.substr(2)) : text, path(at));
    }
    void file(const std::string& at, const std::string& contents, fs::perms mode) const
    {
        dir.write(at, contents);
        fs::permissions(path(at), mode);
    }
    std::string leftovers() const
    {
        return testenv::LeftoverSaveFiles(path("work")) + testenv::LeftoverSaveFiles(path("shared"));
    }

    testenv::ScratchFolder dir;
};

using Links = std::vector<std::pair<std::string, std::string>>;

// `count` links, the first at `first`, each naming the next (work/hop1,
// work/hop2, ...) and the last naming `end`.
Links Chain(const std::string& first, int count, const std::string& end)
{
    Links links;
    std::string at = first;
    for (int i = 1; i < count; ++i) {
        links.emplace_back(at, "hop" + std::to_string(i));
        at = "work/hop" + std::to_string(i);
    }
    links.emplace_back(at, end);
    return links;
}

Links operator+(Links first, const Links& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST(SafeSave, TargetChangesOnlyOnCommit)
{
    testenv::ScratchFolder dir;
    dir.write("t.dat", "old");
    {
        platform::SafeSave save(dir.file("t.dat"));
        ASSERT_TRUE(save.isOpen());
        save.file().writeBytes("new!", 4);
        EXPECT_EQ(dir.read("t.dat"), "old");
        // not committed: the target stays and the temporary file goes
    }
    EXPECT_EQ(dir.read("t.dat"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
    ASSERT_TRUE(platform::WriteFileAtomically(dir.file("t.dat"), std::string("new")));
    EXPECT_EQ(dir.read("t.dat"), "new");
}

TEST(SafeSave, AWriteBeyondTheFileSizeLimitFailsAndLeavesTheOldFile)
{
    testenv::ScratchFolder dir;
    dir.write("t.dat", "old");
    // 64 KiB against a limit of 4 KiB: the write fails in mid-file.
    const std::string result = testenv::RunWithFileSizeLimit(4096, [&] {
        return platform::WriteFileAtomically(dir.file("t.dat"), std::string(65536, 'x')) ? "saved" : "failed";
    });
    EXPECT_EQ(result, "failed");
    EXPECT_EQ(dir.read("t.dat"), "old");
    EXPECT_EQ(testenv::LeftoverSaveFiles(dir.path()), "");
}

TEST(SafeSave, AWriteThatFailsWhereItsWriterDoesNotLookIsNotPutInPlace)
{
    testenv::ScratchFolder dir;
    dir.write("t.dat", "old");
    // The bytes wait in the file's buffer until the seek passes them on,
    // past the limit; the writer looks at neither result.
    const std::string result = testenv::RunWithFileSizeLimit(4096, [&] {
        platform::SafeSave save(dir.file("t.dat"));
        if (!save.isOpen())
            return std::string("not open");
        const std::string data(8000, 'x');
        const bool buffered = save.file().writeBytes(data.data(), data.size());
        (void)save.file().seek(0);
        return std::string(buffered ? "buffered, " : "refused, ") + (save.commit() ? "saved" : "failed");
    });
    EXPECT_EQ(result, "buffered, failed");
    const std::string now = dir.read("t.dat");
    EXPECT_TRUE(now == "old") << now.size() << " bytes";
    EXPECT_EQ(testenv::LeftoverSaveFiles(dir.path()), "");
}

TEST(SafeSave, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    struct Case {
        const char* name;
        mode_t umask;
        int before;  // the mode of the file replaced, or -1 for a new file
        mode_t after;
    };
    const Case cases[] = {
        {"new file under umask 077", 077, -1, 0600},
        {"new file under umask 027", 027, -1, 0640},
        {"new file under umask 022", 022, -1, 0644},
        {"new file under umask 002", 002, -1, 0664},
        {"new file without umask", 0, -1, 0666},
        {"file of 0666 replaced under umask 077", 077, 0666, 0666},
        {"file of 0600 replaced under umask 0", 0, 0600, 0600},
        {"file of 0604 replaced under umask 022", 022, 0604, 0604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchFolder dir;
        if (c.before >= 0) {
            dir.write("t.dat", "old");
            fs::permissions(dir.file("t.dat"), fs::perms(c.before));
        }
        {
            const Umask mask(c.umask);
            EXPECT_TRUE(platform::WriteFileAtomically(dir.file("t.dat"), std::string("new")));
        }
        EXPECT_EQ(dir.read("t.dat"), "new");
        EXPECT_EQ(StatOf(dir.file("t.dat")).st_mode & 07777, c.after);
        EXPECT_EQ(testenv::LeftoverSaveFiles(dir.path()), "");
    }
}

TEST(SafeSave, AReplacedFileKeepsItsOwnerAndGroupWhereTheProcessMayGiveThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t kOther = 4321;
    constexpr gid_t kOtherGroup = 4322;
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool ordinaryUser;  // saved without the right to give files away
    };
    const Case cases[] = {
        {"another user's file", kOther, kOtherGroup, 0664, false},
        {"another user's set-group-id program", kOther, kOtherGroup, 02775, false},
        {"own file of another group", 0, kOtherGroup, 0640, false},
        // It cannot go back to its owner: the save still succeeds, the file
        // now the saver's.
        {"another user's file saved by an ordinary user", kOther, kOtherGroup, 0666, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchFolder dir;
        dir.write("t.dat", "old");
        ASSERT_EQ(::chown(dir.file("t.dat").c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(dir.file("t.dat").c_str(), c.mode), 0);
        const auto save = [&] {
            return std::string(platform::WriteFileAtomically(dir.file("t.dat"), std::string("new")) ? "saved" : "failed");
        };
        EXPECT_EQ(c.ordinaryUser ? testenv::RunWithoutPermissionOverride(save) : save(), "saved");
        EXPECT_EQ(dir.read("t.dat"), "new");
        const struct stat st = StatOf(dir.file("t.dat"));
        EXPECT_EQ(st.st_uid, c.ordinaryUser ? ::geteuid() : c.owner);
        EXPECT_EQ(st.st_gid, c.ordinaryUser ? ::getegid() : c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(testenv::LeftoverSaveFiles(dir.path()), "");
    }
}

TEST(SafeSave, ASaveThroughLinksWritesWhereTheyLeadAndKeepsThem)
{
    // Every save goes to work/d.trc; the file there is a link.
    struct Case {
        const char* name;
        Links links;
        std::string written;  // the file the links lead to
        bool exists;          // it holds "old" in mode 0640 before the save
    };
    const Case cases[] = {
        {"relative link in its folder", {{"work/d.trc", "real.trc"}}, "work/real.trc", true},
        {"relative link into another folder", {{"work/d.trc", "../shared/d.trc"}}, "shared/d.trc", true},
        {"absolute link", {{"work/d.trc", "@/shared/d.trc"}}, "shared/d.trc", true},
        {"chain of relative and absolute links",
         {{"work/d.trc", "hop.trc"}, {"work/hop.trc", "../shared/hop.trc"}, {"shared/hop.trc", "@/shared/d.trc"}},
         "shared/d.trc", true},
        {"link through a linked folder", {{"work/lib", "../shared"}, {"work/d.trc", "lib/d.trc"}}, "shared/d.trc", true},
        {"chain of 40 links, as many as the system follows", Chain("work/d.trc", 40, "../shared/d.trc"),
         "shared/d.trc", true},
        // As an editor or the shell does: the file the link names is made.
        {"link that leads nowhere yet", {{"work/d.trc", "../shared/new.trc"}}, "shared/new.trc", false},
    };
    const Umask mask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolders folders;
        if (c.exists)
            folders.file(c.written, "old", fs::perms(0640));
        for (const auto& [at, text] : c.links)
            folders.link(at, text);

        EXPECT_TRUE(platform::WriteFileAtomically(folders.path("work/d.trc"), std::string("new")));

        EXPECT_EQ(testenv::FileContents(folders.path(c.written)), "new");
        EXPECT_EQ(fs::symlink_status(folders.path(c.written)).type(), fs::file_type::regular);
        EXPECT_EQ(fs::status(folders.path(c.written)).permissions(), fs::perms(c.exists ? 0640 : 0644));
        for (const auto& [at, text] : c.links) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folders.path(at)))) << at;
            std::error_code unread;
            EXPECT_EQ(fs::read_symlink(folders.path(at), unread).string(),
                      text.rfind("@/", 0) == 0 ? folders.path(text.substr(2)) : text);
        }
        EXPECT_EQ(folders.leftovers(), "");
    }
}

TEST(SafeSave, AReadOnlyFileIsRefusedAndLeftAsItWas)
{
    // The superuser, whom the system lets write any file, is refused too.
    struct Case {
        const char* name;
        Links links;
        std::string file;  // the read-only file, reached from work/d.trc
        int mode;
    };
    const Case cases[] = {
        {"read-only file", {}, "work/d.trc", 0444},
        {"read-only file behind a link", {{"work/d.trc", "../shared/d.trc"}}, "shared/d.trc", 0444},
        {"file that only runs", {}, "work/d.trc", 0555},
        {"file without any permission", {}, "work/d.trc", 0000},
    };
    const std::string old("old \0 bytes", 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolders folders;
        folders.file(c.file, old, fs::perms(c.mode));
        for (const auto& [at, text] : c.links)
            folders.link(at, text);
        {
            platform::SafeSave save(folders.path("work/d.trc"));
            EXPECT_FALSE(save.isOpen());
            EXPECT_STREQ(NameOf(save.error()), NameOf(SaveError::ReadOnly));
            EXPECT_FALSE(save.commit());
        }
        EXPECT_FALSE(platform::WriteFileAtomically(folders.path("work/d.trc"), std::string("new")));

        EXPECT_EQ(fs::status(folders.path(c.file)).permissions(), fs::perms(c.mode));
        fs::permissions(folders.path(c.file), fs::perms(0644));
        EXPECT_EQ(testenv::FileContents(folders.path(c.file)), old);
        for (const auto& link : c.links)
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folders.path(link.first))));
        EXPECT_EQ(folders.leftovers(), "");
    }
}

TEST(SafeSave, LinksThatGoRoundInACircleOrAreTooManyAreRefusedAndSaySo)
{
    // A circle is told from a chain merely longer than the system follows.
    struct Case {
        const char* name;
        Links links;
        std::string save;
        SaveError error;
    };
    const Case cases[] = {
        {"link to itself", {{"work/d.trc", "d.trc"}}, "work/d.trc", SaveError::LinkLoop},
        {"two links to each other", {{"work/d.trc", "../shared/e.trc"}, {"shared/e.trc", "@/work/d.trc"}}, "work/d.trc",
         SaveError::LinkLoop},
        {"folder link to itself", {{"work/loop", "loop"}}, "work/loop/d.trc", SaveError::LinkLoop},
        {"folder link back through its parent", {{"work/up", "../work/up"}}, "work/up/d.trc", SaveError::LinkLoop},
        // Each step adds a name to the path: it never ends either.
        {"link through itself", {{"work/d.trc", "d.trc/x"}}, "work/d.trc", SaveError::LinkLoop},
        {"circle at the end of 30 links",
         Chain("work/d.trc", 30, "round1") + Links{{"work/round1", "round2"}, {"work/round2", "round1"}}, "work/d.trc",
         SaveError::LinkLoop},
        {"chain of 41 links", Chain("work/d.trc", 41, "../shared/d.trc"), "work/d.trc", SaveError::TooManyLinks},
        {"chain of 41 folder links", Chain("work/lib", 41, "../shared"), "work/lib/d.trc", SaveError::TooManyLinks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolders folders;
        folders.file("shared/d.trc", "old", fs::perms(0644));
        for (const auto& [at, text] : c.links)
            folders.link(at, text);
        {
            platform::SafeSave save(folders.path(c.save));
            EXPECT_FALSE(save.isOpen());
            EXPECT_STREQ(NameOf(save.error()), NameOf(c.error));
        }
        EXPECT_EQ(testenv::FileContents(folders.path("shared/d.trc")), "old");
        for (const auto& link : c.links)
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folders.path(link.first))));
        EXPECT_EQ(folders.leftovers(), "");
    }
}

TEST(SafeSave, AFolderThatTakesNoFileIsNamed)
{
    // work takes no new file; its d.trc may be written. A save cannot make
    // its temporary file there, whether it replaces d.trc, makes a new file
    // or comes through a link.
    struct Case {
        const char* name;
        Links links;
        std::string save;
    };
    const Case cases[] = {
        {"writable file", {}, "work/d.trc"},
        {"new file", {}, "work/new.trc"},
        {"link into the folder", {{"shared/d.trc", "../work/d.trc"}}, "shared/d.trc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolders folders;
        folders.file("work/d.trc", "old", fs::perms(0666));
        for (const auto& [at, text] : c.links)
            folders.link(at, text);
        fs::permissions(folders.path("work"), fs::perms(0555));
        // The superuser may write any folder: the save runs without that right.
        const std::string result = testenv::RunWithoutPermissionOverride([&] {
            platform::SafeSave save(folders.path(c.save));
            return std::string(save.isOpen() ? "open" : "refused") + ": " + NameOf(save.error());
        });
        fs::permissions(folders.path("work"), fs::perms(0755));
        EXPECT_EQ(result, std::string("refused: ") + NameOf(SaveError::FolderNotWritable));
        EXPECT_EQ(testenv::FileContents(folders.path("work/d.trc")), "old");
        EXPECT_EQ(folders.leftovers(), "");
    }
}

} // namespace
