/*
 * Tests the texts a project export is built from, and the values BuildProjectValues gathers from a
 * design. The first tests try each formatting helper alone: rounding, Lab and number texts,
 * chain-link and in/out texts, yarn spec and colour, the daily quota, upload names and upload
 * addresses. ProjectValuesTest then sets up a new design, adds yarn uses to its layer and passes
 * every document part through ProjectSources. It checks each layer's yarn rows and its course and
 * in/out texts, along with the row and simulated figures.
 */
#include "reports/ProjectExport.h"

#include "common/Common.h"
#include "document/NewDesign.h"
#include "document/KivLayer.h"
#include "document/MainData.h"
#include "document/GuideBarData.h"
#include "document/MetaData.h"
#include "reports/YarnUses.h"
#include "document/SimulationData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Halves go away from zero on both sides. The largest double below 0.5 must still give 0, since
// adding 0.5 to it in double arithmetic already gives 1.0. Values beyond the int range saturate to
// INT_MAX and INT_MIN.
TEST(ProjectTexts, RoundHalfAway)
{
    const struct {
        double x;
        int expected;
    } cases[] = {
        {0.0, 0}, {0.5, 1}, {-0.5, -1}, {1.5, 2}, {2.5, 3}, {-2.5, -3}, {0.49999999999999994, 0},
        {-0.49999999999999994, 0}, {80.4, 80}, {-86.6, -87}, {1e12, 2147483647}, {-1e12, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

// The Lab parts are rounded whole and joined with slashes; white and black give the exact ends of
// the scale.
TEST(ProjectTexts, RGBToLabText)
{
    const struct {
        int r, g, b;
        const char* expected;
    } cases[] = {
        {255, 255, 255, "100/0/0"},
        {0, 0, 0, "0/0/0"},
        {255, 0, 0, "54/81/70"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RGBToLabText(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                               static_cast<std::uint8_t>(c.b)),
                  c.expected)
            << c.r << "," << c.g << "," << c.b;
}

// Numbers get one decimal and comma groups, and -0.04 loses its minus sign once rounded to zero.
// 999.96 carries into a new group as 1,000.0. From 99999999.5 up, as these cases show, the text
// turns to exponent form with at most eight significant digits and no grouping. Infinities and NaN
// are written in capitals.
TEST(ProjectTexts, FormatNumberText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        const char* expected;
    } cases[] = {
        {0.0, "0.0"},
        {1234.56, "1,234.6"},
        {-1234.56, "-1,234.6"},
        {0.05, "0.1"},
        {0.04, "0.0"},
        {-0.04, "0.0"},
        {999.96, "1,000.0"},
        {100.0, "100.0"},
        {1234567.25, "1,234,567.3"},
        {12345678.96, "12,345,679.0"},
        {99999999.5, "1E8"},
        {123456789.0, "1.2345679E8"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberText(c.x), c.expected) << c.x;
}

// The pairs fill the first two fields of each chain link, and the third is 0.
Kiv barWithLinks(std::initializer_list<std::pair<int, int>> links)
{
    Kiv bar;
    for (const auto& [a, b] : links)
        bar.ChainLinks.push_back({a, b, 0});
    return bar;
}

// Each link is written as a,b followed by " / ". When an even number of links alternates between
// two pairs, only one repeat of the two is written, as with four or six links. An odd count, a
// break at the last link or a second field that differs keeps the whole list.
TEST(ProjectTexts, ChainLinkText)
{
    const struct {
        const char* name;
        Kiv bar;
        const char* expected;
    } cases[] = {
        {"none", barWithLinks({}), ""},
        {"one", barWithLinks({{1, 0}}), "1,0 / "},
        {"two", barWithLinks({{1, 0}, {1, 2}}), "1,0 / 1,2 / "},
        {"three alike", barWithLinks({{1, 0}, {1, 2}, {1, 0}}), "1,0 / 1,2 / 1,0 / "},
        {"two-course over four", barWithLinks({{1, 0}, {1, 2}, {1, 0}, {1, 2}}), "1,0 / 1,2 / "},
        {"two-course over five", barWithLinks({{1, 0}, {1, 2}, {1, 0}, {1, 2}, {1, 0}}),
         "1,0 / 1,2 / 1,0 / 1,2 / 1,0 / "},
        {"two-course over six", barWithLinks({{2, 3}, {1, 0}, {2, 3}, {1, 0}, {2, 3}, {1, 0}}), "2,3 / 1,0 / "},
        {"broken at the last", barWithLinks({{1, 0}, {1, 2}, {1, 0}, {1, 3}}), "1,0 / 1,2 / 1,0 / 1,3 / "},
        {"only b differs", barWithLinks({{1, 0}, {1, 2}, {1, 1}, {1, 2}}), "1,0 / 1,2 / 1,1 / 1,2 / "},
        {"two digits and negatives", barWithLinks({{12, -3}, {0, 10}, {12, -3}, {0, 10}}), "12,-3 / 0,10 / "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChainLinkText(c.bar), c.expected) << c.name;
}

// Each WaleState is given by its four fields in order; the shift becomes the START figure.
Kiv barWithRuns(std::initializer_list<WaleState> runs, int shift)
{
    Kiv bar;
    bar.Threading = runs;
    bar.ThreadingShift = shift;
    return bar;
}

// Each run is written as its second field (the count) followed by a letter. The letter is X when
// the third field is 0, and otherwise A, B, C for a first field of 0, 1, 2. A lone run, even one
// with 0 in its third field, gives FULL. A non-empty description replaces the whole text.
TEST(ProjectTexts, InOutText)
{
    const struct {
        const char* name;
        Kiv bar;
        const char* description;
        const char* expected;
    } cases[] = {
        {"one run", barWithRuns({{0, 1, 1, 0}}, 0), "", "FULL  START=0"},
        {"one empty run", barWithRuns({{0, 4, 0, 0}}, 3), "", "FULL  START=3"},
        {"three runs", barWithRuns({{0, 2, 1, 0}, {1, 1, 0, 0}, {2, 3, 1, 0}}, 0), "", "2A 1X 3C   START=0"},
        {"shifted", barWithRuns({{1, 1, 1, 1}, {0, 1, 0, 0}}, 7), "", "1B 1X   START=7"},
        {"no runs", barWithRuns({}, 0), "", "  START=0"},
        {"description wins", barWithRuns({{0, 2, 1, 0}, {1, 1, 0, 0}}, 4), "1 in 1 out", "1 in 1 out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InOutText(c.bar, c.description), c.expected) << c.name;
}

// A set Name is the whole spec. Otherwise the material name, count/filaments and lustre name are
// joined, with the count cut to a whole number (75.9 gives 75). Codes without names leave their
// parts empty but keep the space before the lustre.
TEST(ProjectTexts, YarnSpecAndColour)
{
    Yarn named;
    named.Name = "Nylon 40";
    EXPECT_EQ(YarnSpecText(named), "Nylon 40");
    Yarn plain;
    EXPECT_EQ(YarnSpecText(plain), "P/F 40/20 SD");
    Yarn own;
    own.Material = 5;
    own.MaterialName = "WOOL";
    own.Count = 75.9;
    own.Filaments = 36;
    own.Lustre = 9;
    own.LustreName = "MAT";
    EXPECT_EQ(YarnSpecText(own), "WOOL 75/36 MAT");
    Yarn silent;
    silent.Material = 2;
    silent.Lustre = 6;
    EXPECT_EQ(YarnSpecText(silent), "40/20 ");

    // Colours hold red in the low byte, so 0x00336699 reads back as red 153, green 102, blue 51.
    EXPECT_EQ(RgbText(0x00336699), "153,102,51");
    EXPECT_EQ(RgbText(0x00FFFFFF), "255,255,255");
    EXPECT_EQ(RgbText(0), "0,0,0");
}

TEST(ProjectTexts, QuotaPerDay)
{
    MetaData meta; // RPM 0, 24.0 hours, efficiency 85, 2 widths
    // Each factor of the quota is shown, with the efficiency as a fraction and the hours marked h.
    // With RPM 0 the result is a bare 0.
    EXPECT_EQ(QuotaPerDayText(meta, 20.0), "0 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 0");
    meta.RPM = 1000;
    meta.Hours = 22.5;
    meta.Efficiency = 90;
    meta.WidthCount = 3;
    // 1000 x 22.5 x 60 x 0.9 / 18.5 / 91.44 x 3 = 2154.71...
    EXPECT_EQ(QuotaPerDayText(meta, 18.5), "1000 X 22.5h X 60 X 0.9 / 18.5 / 91.44 X 3 = 2154.71");
}

// The file name is whatever follows the last / or \, and one trailing .trc is dropped before
// upper-casing, as x.trc.trc shows. Empty names, the dot-only names . and .., double quotes and
// tabs are refused.
TEST(ProjectTexts, UploadName)
{
    const struct {
        const char* path;
        const char* fileName;
        const char* name;
        bool usable;
    } cases[] = {
        {"/home/u/designs/abc.trc", "abc.trc", "ABC", true},
        {"/home/u/My Design 2.trc", "My Design 2.trc", "MY DESIGN 2", true},
        {"C:\\designs\\old.trc", "old.trc", "OLD", true},
        {"/d/\xEA\xB0\x80\xEB\x82\x98.trc", "\xEA\xB0\x80\xEB\x82\x98.trc", "\xEA\xB0\x80\xEB\x82\x98", true},
        {"/d/ab\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "ab\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "AB", true},
        {"/d/x.trc.trc", "x.trc.trc", "X.TRC", true},
        {"/d/.trc", ".trc", "", false},
        {"/d/ab", "ab", "", false},
        {"/d/..trc", "..trc", ".", false},
        {"/d/...trc", "...trc", "..", false},
        {"/d/a\"b.trc", "a\"b.trc", "A\"B", false},
        {"/d/a\tb.trc", "a\tb.trc", "A\tB", false},
        {"", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(UploadFileNameOf(c.path), c.fileName);
        EXPECT_EQ(UploadNameOf(c.fileName), c.name);
        EXPECT_EQ(IsUsableUploadName(c.name), c.usable);
    }
    // Separators cannot come out of a file name, but the name is checked anyway.
    EXPECT_FALSE(IsUsableUploadName("A/B"));
    EXPECT_FALSE(IsUsableUploadName("A\\B"));
    // Three dots pass, so only . and .. among names made of dots are refused.
    EXPECT_TRUE(IsUsableUploadName("..."));
}

// The default address puts the host into an http address on port 8888 with the design_data/upload
// path. Both http and https pass in any letter case, while ftp, file and javascript are refused.
TEST(ProjectTexts, UploadAddress)
{
    EXPECT_EQ(DefaultUploadAddress("upload.example.com"), "http://upload.example.com:8888/design_data/upload");
    EXPECT_TRUE(IsUploadAddress(DefaultUploadAddress("upload.example.com")));
    // An address also needs a non-empty host, and a port, when given, must be digits from 1 to
    // 65535. A bracketed host must be closed and non-empty, with nothing before the port. Spaces
    // and backslashes anywhere refuse the address, while user info, query and fragment pass.
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"http://127.0.0.1:8080/design_data/upload", true},
        {"https://host.example/up", true},
        {"HTTP://HOST", true},
        {"http://user:pw@host:80/x?y#z", true},
        {"http://[::1]:8888/design_data/upload", true},
        {"http://host:65535", true},
        {"", false},
        {"host/design_data/upload", false},
        {"ftp://host/x", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http:///path", false},
        {"http://:8888/path", false},
        {"http://host:/path", false},
        {"http://host:0/path", false},
        {"http://host:65536/path", false},
        {"http://host:88a8/path", false},
        {"http://ho st/path", false},
        {" http://host/path", false},
        {"http://host/pa th", false},
        {"http://host\\evil/path", false},
        {"http://[::1/path", false},
        {"http://[]/path", false},
        {"http://[::1]x/path", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUploadAddress(c.address), c.accepted) << c.address;
}

// The fixture holds every document part BuildProjectValues reads. SetUp gives the design fabric
// code FC-7 and two bars of 16 courses.
class ProjectValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        design.FabricCode = "FC-7";
        setBars(2, 16);
    }

    // Remakes both the design and its layer as a new design, so tests call it before editing bars
    // or yarns.
    void setBars(int bars, int courses) { samples::SetNewDesign(design, layer, bars, courses); }

    // Use, Total and MmPerRack are worked from the bar and the yarn (100 + bar, twice that, and
    // 1700 + yarn), so each output figure shows which use it came from.
    void addUse(int yarn, int bar, double grams, double percent)
    {
        auto use = std::make_unique<YarnUse>();
        use->YarnIndex = yarn;
        use->BarIndex = bar;
        use->Use = 100 + bar;
        use->Beam = 2;
        use->Total = 2 * (100 + bar);
        use->GramsPerYard = grams;
        use->Percent = percent;
        use->MmPerRack = 1700 + yarn;
        layer.YarnUses.push_back(std::move(use));
    }

    // The parts are passed by reference under the name ABC. nearest stays empty unless a test sets
    // it.
    ProjectValues build()
    {
        ProjectSources sources{design, layer, guideBars, simulation, meta, nearest};
        return BuildProjectValues("ABC", sources);
    }

    MainData design;
    KivLayer layer;
    GuideBarData guideBars;
    SimulationData simulation;
    MetaData meta;
    // Gives the PantoneColor text for an RGB colour; left empty, that text stays empty.
    std::function<std::string(std::uint8_t, std::uint8_t, std::uint8_t)> nearest;
};

// With no uses, both layers show no yarns, the new design's chain written once over 16 courses,
// and FULL threading.
TEST_F(ProjectValuesTest, DefaultDesign)
{
    const ProjectValues v = build();
    EXPECT_EQ(v.Name, "ABC");
    EXPECT_EQ(v.Code, "FC-7");
    ASSERT_EQ(v.Layers.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v.Layers[i].Name, 'L' + std::to_string(i + 1));
        EXPECT_TRUE(v.Layers[i].Yarns.empty());
        // The course text is the chain-link text followed by " =", the course count and COS.
        EXPECT_EQ(v.Layers[i].Course, "2,3 / 1,0 /  =   16 COS");
        EXPECT_EQ(v.Layers[i].Array, "0");
        EXPECT_EQ(v.Layers[i].InOut, "FULL  START=0");
    }
    EXPECT_EQ(v.Row.Wpi, "28");
    EXPECT_EQ(v.Row.Cpi, "20");
    EXPECT_EQ(v.Row.Width, "105");
    EXPECT_EQ(v.Row.WeightPerWidth, "0.0");
    EXPECT_EQ(v.Simulated.Wpi, "28");
    EXPECT_EQ(v.Simulated.Cpi, "20");
    EXPECT_EQ(v.Simulated.Width, "54");
    EXPECT_EQ(v.Simulated.WeightPerWidth, "0.0");
    EXPECT_EQ(v.QuotaPerDay, "0 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 0");
    EXPECT_EQ(v.MachineName, "");
    EXPECT_EQ(v.Note, "test");
    EXPECT_EQ(v.MagnificationRatio, "4.0");
}

TEST_F(ProjectValuesTest, ANewDesignShowsItsYarnOnEveryLayer)
{
    // The uses are rebuilt before every export; a new design threads its one
    // yarn on every bar.
    meta.WidthCount = 2;
    layer.Yarns[0]->Name = "NY 40";
    // Without this rebuild the layer holds no uses, and every layer would show no yarns, as in
    // DefaultDesign.
    RebuildYarnUses(layer, design, guideBars);
    const ProjectValues v = build();
    ASSERT_EQ(v.Layers.size(), 2u);
    for (const auto& l : v.Layers) {
        SCOPED_TRACE(l.Name);
        EXPECT_EQ(l.Yarns.size(), 1u);
        if (l.Yarns.empty())
            continue;
        // Idx is the letter of the yarn's index, so yarn 0 shows as A on every bar.
        EXPECT_EQ(l.Yarns[0].Idx, "A");
        EXPECT_EQ(l.Yarns[0].Spec, "NY 40");
        EXPECT_EQ(l.Yarns[0].MmRack, "1700");
        EXPECT_EQ(l.Yarns[0].Total, "0");
        EXPECT_EQ(l.Yarns[0].Ratio, "0");
    }
    EXPECT_EQ(v.Layers[0].Name, "L1");
}

TEST_F(ProjectValuesTest, EachBarTakesItsOwnUses)
{
    setBars(3, 4);
    layer.Yarns.push_back(std::make_unique<Yarn>());
    layer.Yarns[0]->Name = "first";
    layer.Yarns[0]->Maker = "Mill";
    layer.Yarns[0]->Code = "Y-1";
    layer.Yarns[0]->Colour = 0x0000FF; // red
    layer.Yarns[1]->Colour = 0x000000;
    // Two yarns on bar 0, none on bar 1, one on bar 2: one use per yarn and bar.
    addUse(0, 0, 100.0, 50.0);
    addUse(1, 0, 60.0, 30.0);
    addUse(1, 2, 40.25, 20.0);
    // Bar 0 threads two runs, written 2A 1B; bar 2 keeps its single run but is shifted by 2.
    layer.Bars[0]->Threading = {{0, 2, 1, 0}, {1, 1, 1, 0}};
    layer.Bars[2]->ThreadingShift = 2;
    // Bar 1's description replaces its in/out text.
    guideBars.InOutDescription[1] = "all out";
    // Bars 0 and 2 get the alternating four-link chain, written once; bar 1 keeps the new design's
    // chain.
    for (const int i : {0, 2}) {
        layer.Bars[static_cast<std::size_t>(i)]->ChainLinks = {{1, 0, 0}, {1, 2, 0}, {1, 0, 0}, {1, 2, 0}};
    }
    meta.WidthCount = 4;
    simulation.CoursesPerCm = 10.0;
    // A zoom of 2 and 5 tenths is written as the magnification ratio 2.5.
    simulation.Zoom = 2;
    simulation.ZoomTenths = 5;
    meta.MachineName = "KS-3";
    // The lookup echoes the colour it is given, so PantoneColor shows which RGB values reached it.
    nearest = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return "near " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };

    const ProjectValues v = build();
    ASSERT_EQ(v.Layers.size(), 3u);
    const auto& l1 = v.Layers[0];
    EXPECT_EQ(l1.Name, "L1");
    ASSERT_EQ(l1.Yarns.size(), 2u);
    EXPECT_EQ(l1.Yarns[0].Idx, "A");
    EXPECT_EQ(l1.Yarns[0].Maker, "Mill");
    EXPECT_EQ(l1.Yarns[0].Spec, "first");
    EXPECT_EQ(l1.Yarns[0].Code, "Y-1");
    EXPECT_EQ(l1.Yarns[0].RgbColor, "255,0,0");
    EXPECT_EQ(l1.Yarns[0].LabColor, "54/81/70");
    EXPECT_EQ(l1.Yarns[0].PantoneColor, "near 255,0,0");
    EXPECT_EQ(l1.Yarns[0].Ratio, "50");
    EXPECT_EQ(l1.Yarns[0].MmRack, "1700");
    EXPECT_EQ(l1.Yarns[0].Use, "100");
    EXPECT_EQ(l1.Yarns[0].Beam, "2");
    EXPECT_EQ(l1.Yarns[0].Total, "200");
    EXPECT_EQ(l1.Yarns[1].Idx, "B");
    EXPECT_EQ(l1.Yarns[1].Spec, "P/F 40/20 SD");
    EXPECT_EQ(l1.Yarns[1].RgbColor, "0,0,0");
    EXPECT_EQ(l1.Yarns[1].LabColor, "0/0/0");
    EXPECT_EQ(l1.Yarns[1].MmRack, "1701");
    EXPECT_EQ(l1.Course, "1,0 / 1,2 /  =   4 COS");
    EXPECT_EQ(l1.InOut, "2A 1B   START=0");

    const auto& l2 = v.Layers[1];
    EXPECT_EQ(l2.Name, "L2");
    EXPECT_TRUE(l2.Yarns.empty());
    EXPECT_EQ(l2.InOut, "all out");
    EXPECT_EQ(l2.Course, "2,3 / 1,0 /  =   4 COS");

    const auto& l3 = v.Layers[2];
    EXPECT_EQ(l3.Name, "L3");
    ASSERT_EQ(l3.Yarns.size(), 1u);
    // Bar 2's one use is of yarn 1, so its letter is B even though it is that layer's first yarn.
    EXPECT_EQ(l3.Yarns[0].Idx, "B");
    EXPECT_EQ(l3.Yarns[0].Use, "102");
    EXPECT_EQ(l3.Yarns[0].Ratio, "20");
    EXPECT_EQ(l3.Array, "2");
    EXPECT_EQ(l3.InOut, "FULL  START=2");

    // 200.25 g per yard over 4 widths; the simulation at 10 of the design's 20 courses per cm.
    EXPECT_EQ(v.Row.WeightPerWidth, "50.1");
    EXPECT_EQ(v.Simulated.WeightPerWidth, "25.0");
    EXPECT_EQ(v.Simulated.Cpi, "10");
    EXPECT_EQ(v.MachineName, "KS-3");
    EXPECT_EQ(v.MagnificationRatio, "2.5");
}

TEST_F(ProjectValuesTest, UsesThatNameNoBarOrNoYarnDoNotShiftTheLayers)
{
    // Fewer uses than bars, a use of a bar beyond the design and one of a yarn
    // no longer in the list.
    addUse(0, 5, 10.0, 10.0);
    // Yarn 7 lies past the two yarns, so its texts come out empty while the use's own figures
    // remain.
    addUse(7, 1, 10.0, 90.0);
    const ProjectValues v = build();
    ASSERT_EQ(v.Layers.size(), 2u);
    // The use of bar 5 goes on no layer, and layer 0 stays empty instead of taking the next use.
    EXPECT_TRUE(v.Layers[0].Yarns.empty());
    ASSERT_EQ(v.Layers[1].Yarns.size(), 1u);
    const auto& y = v.Layers[1].Yarns[0];
    // Idx still follows the yarn index past the end of the list: 7 gives H.
    EXPECT_EQ(y.Idx, "H");
    EXPECT_EQ(y.Maker, "");
    EXPECT_EQ(y.Spec, "");
    EXPECT_EQ(y.RgbColor, "");
    // Ratio is the use's own Percent. The weight then adds both uses' 10 g and divides by the
    // default 2 widths, giving 10.0.
    EXPECT_EQ(y.Ratio, "90");
    // The weight counts every use.
    EXPECT_EQ(v.Row.WeightPerWidth, "10.0");
}

// A default yarn's colour gives the Lab of white, 100/0/0, even though no PantoneColor name is
// looked up.
TEST_F(ProjectValuesTest, WithoutAColourLibraryThePantoneNameIsEmpty)
{
    addUse(0, 0, 1.0, 100.0);
    const ProjectValues v = build();
    ASSERT_EQ(v.Layers[0].Yarns.size(), 1u);
    EXPECT_EQ(v.Layers[0].Yarns[0].PantoneColor, "");
    EXPECT_EQ(v.Layers[0].Yarns[0].LabColor, "100/0/0");
}

} // namespace
