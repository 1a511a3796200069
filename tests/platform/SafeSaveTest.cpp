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

std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// `count` links, the first at `first`, each naming the next (work/hop1,
// work/hop2, ...) and the last naming `end` (from work). With `dots`, each
// names it absolutely, through work and that many "./" after it.
Links Chain(const std::string& first, int count, const std::string& end, int dots = 0)
{
    const auto from = [dots](const std::string& name) {
        return dots == 0 ? name : "@/work/" + Repeated("./", dots) + name;
    };
    Links links;
    std::string at = first;
    for (int i = 1; i < count; ++i) {
        links.emplace_back(at, from("hop" + std::to_string(i)));
        at = "work/hop" + std::to_string(i);
    }
    links.emplace_back(at, from(end));
    return links;
}

// Folder links work/lib0 to work/lib`depth`, each but the last naming the
// next one twice, through the folder it leads to and back ("lib1/../work/lib1"),
// the last naming the shared folder.
Links DoublingLinks(int depth)
{
    Links links;
    for (int i = 0; i < depth; ++i) {
        const std::string next = "lib" + std::to_string(i + 1);
        links.emplace_back("work/lib" + std::to_string(i), next + "/../work/" + next);
    }
    links.emplace_back("work/lib" + std::to_string(depth), "../shared");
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

TEST(SafeSave, AReplacedFileKeepsItsOwnerAndGroupWhereTheProcessMayGiveThemAndItsSetIdBitsOnlyWithThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t kOther = 4321;
    constexpr gid_t kOtherGroup = 4322;
    // An ordinary user of its own group.
    constexpr uid_t kUser = 65534;
    constexpr gid_t kUserGroup = 65534;
    enum class Saver {
        Superuser,
        SuperuserWithoutOverride,  // without the rights to give files away
        OrdinaryUser,              // kUser
    };
    struct Case {
        const char* name;
        Saver saver;
        uid_t owner;
        gid_t group;
        mode_t mode;
        // After the save: the owner and group (-1: the saver's) and the mode.
        int ownerAfter;
        int groupAfter;
        mode_t modeAfter;
    };
    const Case cases[] = {
        {"another user's file", Saver::Superuser, kOther, kOtherGroup, 0664, kOther, kOtherGroup, 0664},
        {"another user's set-user-id and set-group-id program", Saver::Superuser, kOther, kOtherGroup, 06775, kOther,
         kOtherGroup, 06775},
        {"own file of another group", Saver::Superuser, 0, kOtherGroup, 0640, 0, kOtherGroup, 0640},
        // It cannot go back to its owner: the save still succeeds, the file
        // now the saver's, and it no longer runs as anyone else.
        {"another user's file saved without the right to give it back", Saver::SuperuserWithoutOverride, kOther,
         kOtherGroup, 0666, -1, -1, 0666},
        {"another user's set-user-id and set-group-id program saved without the right to give it back",
         Saver::SuperuserWithoutOverride, kOther, kOtherGroup, 06777, -1, -1, 0777},
        {"another user's set-user-id and set-group-id program saved by an ordinary user", Saver::OrdinaryUser, kOther,
         kOtherGroup, 06777, -1, -1, 0777},
        {"another user's set-group-id program of the ordinary user's group", Saver::OrdinaryUser, kOther, kUserGroup,
         06777, -1, kUserGroup, 02777},
        {"the ordinary user's own set-user-id program of another group", Saver::OrdinaryUser, kUser, kOtherGroup, 06777,
         kUser, -1, 04777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchFolder dir;
        // The ordinary user may make files in the folder and replace them.
        fs::permissions(dir.path(), fs::perms(0777));
        dir.write("t.dat", "old");
        ASSERT_EQ(::chown(dir.file("t.dat").c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(dir.file("t.dat").c_str(), c.mode), 0);
        // Who saved, and what: "uid:gid saved".
        const auto save = [&] {
            const bool saved = platform::WriteFileAtomically(dir.file("t.dat"), std::string("new"));
            return std::to_string(::geteuid()) + ":" + std::to_string(::getegid()) + (saved ? " saved" : " failed");
        };
        std::string result;
        switch (c.saver) {
        case Saver::Superuser: result = save(); break;
        case Saver::SuperuserWithoutOverride: result = testenv::RunWithoutPermissionOverride(save); break;
        case Saver::OrdinaryUser: result = testenv::RunAsUser(kUser, kUserGroup, save); break;
        }
        const uid_t saverUid = c.saver == Saver::OrdinaryUser ? kUser : ::geteuid();
        const gid_t saverGid = c.saver == Saver::OrdinaryUser ? kUserGroup : ::getegid();
        EXPECT_EQ(result, std::to_string(saverUid) + ":" + std::to_string(saverGid) + " saved");
        EXPECT_EQ(dir.read("t.dat"), "new");
        const struct stat st = StatOf(dir.file("t.dat"));
        EXPECT_EQ(st.st_uid, c.ownerAfter < 0 ? saverUid : uid_t(c.ownerAfter));
        EXPECT_EQ(st.st_gid, c.groupAfter < 0 ? saverGid : gid_t(c.groupAfter));
        EXPECT_EQ(st.st_mode & 07777, c.modeAfter) << std::oct << (st.st_mode & 07777);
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
        // The path grows by a link's whole text at every step: answered at
        // once, whatever the text's length.
        {"link through itself by 100 names", {{"work/d.trc", "d.trc" + Repeated("/x", 99)}}, "work/d.trc",
         SaveError::LinkLoop},
        {"link through itself by 2,000 names", {{"work/d.trc", "d.trc" + Repeated("/x", 1999)}}, "work/d.trc",
         SaveError::LinkLoop},
        {"two links through each other by 2,000 names",
         {{"work/d.trc", "e.trc" + Repeated("/x", 1999)}, {"work/e.trc", "d.trc" + Repeated("/x", 1999)}},
         "work/d.trc", SaveError::LinkLoop},
        {"chain of 41 links", Chain("work/d.trc", 41, "../shared/d.trc"), "work/d.trc", SaveError::TooManyLinks},
        {"chain of 41 folder links", Chain("work/lib", 41, "../shared"), "work/lib/d.trc", SaveError::TooManyLinks},
        {"chain of 41 links of 1,000 names each", Chain("work/d.trc", 41, "../shared/d.trc", 998), "work/d.trc",
         SaveError::TooManyLinks},
        // Each folder link names the next twice: the path ends, after more
        // than a billion steps were each link followed every time.
        {"folder links that each name the next twice, 30 deep", DoublingLinks(30), "work/lib0/d.trc",
         SaveError::TooManyLinks},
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
