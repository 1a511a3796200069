/*
 * Drives the main window's upload command from start to finish: the project XML writer, the JPEG
 * export of the design and simulation pictures, and the POST of the three files to a loopback
 * server. Each test starts the window with its design path on abc.trc, so the upload goes under
 * the name ABC into the folder given by folder(). A DialogResponder is loaded with answers before
 * Upload1Click runs, and afterwards its record of shown dialogs is checked. Written XML is read
 * back with ParseXml and checked element by element through the expect helpers. Request bodies are
 * split with ParseMultipart and compared with the files left in the upload folder.
 */
#include "MainWindowFixture.h"
#include "UploadServer.h"
#include "UploadXml.h"

#include "pictures/DravinaBitmap.h"
#include "document/KivLayer.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "platform/sys/FileSystem.h"
#include "reports/forms/MetaDataForm.h"
#include "simulation/forms/SimulationForm.h"

#include <cstdlib>

using platform::DialogResponder;
using platform::ModalResult;
using uploadtest::XmlElement;

namespace {

class UploadTest : public MainWindowTest {
protected:
    // The base setup and start() run first, and the design path is set last, so each test begins
    // with a saved design named abc.trc.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        Main->Design.FilePath = data.file("abc.trc");
    }

    // The uploaded files are left here, and the tests read them back to compare with the request
    // bodies.
    std::string folder() const { return data.file("Upload/ABC"); }

    // Writes the project under the name ABC to a scratch file and parses it back. A write or read
    // failure is recorded, but the parse still runs on whatever text was read, so callers must
    // check doc.ok.
    uploadtest::XmlDocument writeProject()
    {
        const std::string path = data.file("project.xml");
        EXPECT_TRUE(Main->WriteProjectXML("ABC", path));
        std::string text;
        EXPECT_TRUE(platform::ReadWholeFile(path, text));
        return uploadtest::ParseXml(text);
    }

    // The upload as the user answers it: Yes, the address, then OK to the
    // notice and to the outcome.
    std::vector<DialogResponder::Shown> upload(const std::string& address)
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Yes).answerInput(address).answerMessage(ModalResult::Ok).answerMessage(
            ModalResult::Ok);
        // Upload1Click returns only after every modal dialog has been answered from the queue.
        // shown() then lists each dialog in order, so a count other than four means the command
        // stopped early or asked for more.
        Main->Upload1Click();
        return r.shown();
    }

    std::string fileText(const std::string& path)
    {
        std::string text;
        // On failure the path is added to the message and empty text is returned, so the caller's
        // comparison fails too.
        EXPECT_TRUE(platform::ReadWholeFile(path, text)) << path;
        return text;
    }
};

using Names = std::vector<std::string>;

// A leaf carries its content in the attribute `value` and nothing else.
void expectLeaf(const XmlElement& e, const std::string& name, const std::string& value)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(e.name, name);
    // ASSERT returns only from this helper, so the caller's checks on the following siblings still
    // run after a leaf with the wrong attributes.
    ASSERT_EQ(e.attributes.size(), 1u);
    EXPECT_EQ(e.attributes[0].first, "value");
    EXPECT_EQ(e.attributes[0].second, value);
    EXPECT_TRUE(e.children.empty());
    // Text made only of blanks, such as indentation between tags, is allowed; any other character
    // fails.
    EXPECT_EQ(e.text.find_first_not_of(" \t\r\n"), std::string::npos);
}

void expectLeaves(const XmlElement& parent, const std::vector<std::pair<std::string, std::string>>& leaves)
{
    SCOPED_TRACE(parent.name);
    // Children must match the leaves one for one and in order. The size check stops before any
    // out-of-range index.
    ASSERT_EQ(parent.children.size(), leaves.size());
    for (std::size_t i = 0; i < leaves.size(); ++i)
        expectLeaf(parent.children[i], leaves[i].first, leaves[i].second);
}

void expectBarTail(const XmlElement& layer, std::size_t at, const std::string& course, const std::string& array,
                   const std::string& inout)
{
    // The exact size pins the chainlink, array and inout as the last three children. at counts the
    // children before them, six per yarn block, so it is 12 for two yarns.
    ASSERT_EQ(layer.children.size(), at + 3);
    const XmlElement& chain = layer.children[at];
    EXPECT_EQ(chain.name, "chainlink");
    EXPECT_TRUE(chain.attributes.empty());
    expectLeaves(chain, {{"course", course}});
    expectLeaf(layer.children[at + 1], "array", array);
    expectLeaf(layer.children[at + 2], "inout", inout);
}

void expectYarn(const XmlElement& layer, std::size_t at, const std::vector<std::string>& yarn,
                const std::vector<std::string>& figures)
{
    // A yarn block is the yarn element followed by five sibling figure leaves. yarn must hold
    // seven entries and figures five; they are indexed without bounds checks.
    ASSERT_GE(layer.children.size(), at + 6);
    const XmlElement& y = layer.children[at];
    EXPECT_EQ(y.name, "yarn");
    EXPECT_TRUE(y.attributes.empty());
    const char* names[] = {"idx", "maker", "spec", "code", "rgb_color", "lab_color", "pantone_color"};
    std::vector<std::pair<std::string, std::string>> leaves;
    for (std::size_t i = 0; i < 7; ++i)
        leaves.emplace_back(names[i], yarn[i]);
    expectLeaves(y, leaves);
    const char* figureNames[] = {"ratio", "mmrack", "use", "beam", "total"};
    for (std::size_t i = 0; i < 5; ++i)
        expectLeaf(layer.children[at + 1 + i], figureNames[i], figures[i]);
}

TEST_F(UploadTest, ProjectXmlOfTheDefaultDesign)
{
    const auto doc = writeProject();
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_EQ(doc.version, "1.0");
    EXPECT_EQ(doc.encoding, "UTF-8");
    const XmlElement& project = doc.root;
    EXPECT_EQ(project.name, "project");
    // code is written even when the design has no fabric code, with an empty value.
    EXPECT_EQ(project.attributes, (std::vector<std::pair<std::string, std::string>>{{"name", "ABC"}, {"code", ""}}));
    ASSERT_EQ(project.childNames(), (Names{"layers", "production"}));

    const XmlElement& layers = project.children[0];
    EXPECT_TRUE(layers.attributes.empty());
    ASSERT_EQ(layers.childNames(), (Names{"layer", "layer"}));
    // Both layers of the default design carry the same default lapping, and each is named after
    // its position, L1 and L2.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const XmlElement& layer = layers.children[i];
        EXPECT_EQ(layer.attributes,
                  (std::vector<std::pair<std::string, std::string>>{{"name", "L" + std::to_string(i + 1)}}));
        // The default design has no yarn uses until the yarn composition is built.
        expectBarTail(layer, 0, "2,3 / 1,0 /  =   16 COS", "0", "FULL  START=0");
    }

    const XmlElement& production = project.children[1];
    ASSERT_EQ(production.childNames(),
              (Names{"row", "simulated", "quota_per_day", "machine_name", "note", "magnification_ratio"}));
    expectLeaves(production.children[0], {{"wpi", "28"}, {"cpi", "20"}, {"width", "105"}, {"weight_per_width", "0.0"}});
    expectLeaves(production.children[1], {{"wpi", "28"}, {"cpi", "20"}, {"width", "54"}, {"weight_per_width", "0.0"}});
    // The production window's first texts, collected before the upload:
    // 1770 x 24 x 60 x 0.85 / 20 / 91.44 x 2 = 2369.29.
    expectLeaf(production.children[2], "quota_per_day", "1770 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 2369.29");
    expectLeaf(production.children[3], "machine_name", "");
    expectLeaf(production.children[4], "note", "test");
    expectLeaf(production.children[5], "magnification_ratio", "4.0");
}

TEST_F(UploadTest, ProjectXmlWithTwoYarnsOnOneBar)
{
    KivLayer& layer = *Main->CurrentLayer;
    // Characters that XML must escape (&, <, >, quotes) go into the code, the yarn name, the maker
    // and an in/out text, so the round trip proves that the writer escapes them and the parser
    // decodes them.
    Main->Design.FabricCode = "T&K <7>";
    layer.Yarns[0]->Name = "Nylon \"40\"";
    layer.Yarns.push_back(std::make_unique<Yarn>());
    Yarn& second = *layer.Yarns[1];
    second.Maker = "Mill & Sons";
    second.Code = "Y2";
    // Red is the low byte of the colour, so the XML below shows rgb 255,0,0.
    second.Colour = 0x0000FF;
    second.Material = 1;
    second.Count = 70.0;
    second.Filaments = 24;
    second.Lustre = 4;
    // Each row becomes a YarnUse for bar 0. In the XML, percent shows as ratio and mm as mmrack;
    // for the first row that gives ratio 62.5, mmrack 1650, use 100, beam 2 and total 200.
    const struct {
        int yarn, bar, use, beam, total, mm;
        double grams, percent;
    } uses[] = {{0, 0, 100, 2, 200, 1650, 30.0, 62.5}, {1, 0, 50, 1, 50, 1720, 18.0, 37.5}};
    for (const auto& u : uses) {
        auto use = std::make_unique<YarnUse>();
        *use = YarnUse{u.yarn, u.bar, u.use, u.beam, u.total, 0.0, u.grams, u.percent, u.mm};
        layer.YarnUses.push_back(std::move(use));
    }
    // With this threading, bar 0's description changes from FULL to "2A 1B   START=0". Bar 1's
    // shift of 3 appears as its array value.
    layer.Bars[0]->Threading = {{0, 2, 1, 0}, {1, 1, 1, 0}};
    layer.Bars[1]->ThreadingShift = 3;
    // A description set on the guide bar window is written as given, so the escaped <1> must come
    // back unchanged.
    GuideBar_F->Data.InOutDescription[1] = "1 in <1> out";
    MetaDataForm->Data.MachineName = "KM-2";
    MetaDataForm->Data.WidthCount = 3;
    SimulationForm->Data.CoursesPerCm = 27.0;

    const auto doc = writeProject();
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_EQ(doc.root.attribute("code"), "T&K <7>");
    const XmlElement& layers = doc.root.children.at(0);
    ASSERT_EQ(layers.childNames(), (Names{"layer", "layer"}));

    const XmlElement& l1 = layers.children[0];
    EXPECT_EQ(l1.attribute("name"), "L1");
    ASSERT_EQ(l1.childNames(), (Names{"yarn", "ratio", "mmrack", "use", "beam", "total", "yarn", "ratio", "mmrack",
                                      "use", "beam", "total", "chainlink", "array", "inout"}));
    // Yarns get the letters A and B by position. The first yarn's name appears as its spec with
    // the quotes intact.
    expectYarn(l1, 0, {"A", "", "Nylon \"40\"", "", "255,255,255", "100/0/0", ""}, {"62.5", "1650", "100", "2", "200"});
    expectYarn(l1, 6, {"B", "Mill & Sons", "N/F 70/24 BRT", "Y2", "255,0,0", "54/81/70", ""},
               {"37.5", "1720", "50", "1", "50"});
    expectBarTail(l1, 12, "2,3 / 1,0 /  =   16 COS", "0", "2A 1B   START=0");

    // The second bar carries no yarn and keeps its own lapping and description.
    const XmlElement& l2 = layers.children[1];
    EXPECT_EQ(l2.attribute("name"), "L2");
    expectBarTail(l2, 0, "2,3 / 1,0 /  =   16 COS", "3", "1 in <1> out");

    const XmlElement& production = doc.root.children.at(1);
    // 48 g per yard over 3 widths; the simulation at 27 of the design's 20 courses per cm.
    expectLeaf(production.children.at(0).children.at(3), "weight_per_width", "16.0");
    // 16.0 x 27 / 20 = 21.6.
    expectLeaf(production.children.at(1).children.at(3), "weight_per_width", "21.6");
    expectLeaf(production.children.at(3), "machine_name", "KM-2");
}

// Channels of a pixel read back from a JPEG, within the encoder's error.
void expectColour(const TDravinaBitmap& picture, int x, int y, TColor colour)
{
    const std::uint32_t p = picture.GetPixel(x, y);
    // The pixel holds red in the low byte, green in the next and blue above it. Each channel may
    // differ by up to 40 after the JPEG round trip.
    const int got[] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
    const int want[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], 40) << "pixel " << x << "," << y << " channel " << c;
}

TEST_F(UploadTest, PicturesAreTheBottomRightCornersOnWhite)
{
    const TColor red = RGBColor(220, 0, 0), green = RGBColor(0, 200, 0), blue = RGBColor(0, 0, 230);
    TDravinaBitmap& chart = DesignForm->ChartPicture;
    ASSERT_TRUE(chart.Create(400, 300, 24));
    chart.FillRect(green, {0, 0, 400, 300});
    // The red area starts at (80, 60), which is 400 - 320 by 300 - 240, so the exported 320 x 240
    // corner is red everywhere except the blue block. That block starts at source (360, 260),
    // which is output (280, 200).
    chart.FillRect(red, {80, 60, 400, 300});
    chart.FillRect(blue, {360, 260, 400, 300});
    TDravinaBitmap& simulation = SimulationForm->Picture;
    ASSERT_TRUE(simulation.Create(100, 50, 24));
    // At 100 x 50, the simulation is smaller than the 320 x 240 output in both directions.
    simulation.FillRect(red, {0, 0, 100, 50});

    const std::string designPath = data.file("d.jpg"), simulationPath = data.file("s.jpg");
    ASSERT_TRUE(Main->ExportUploadImages("ABC", designPath, simulationPath));
    TDravinaBitmap design, sim;
    design.LoadFromFile(designPath);
    sim.LoadFromFile(simulationPath);
    ASSERT_EQ(design.Width, 320);
    ASSERT_EQ(design.Height, 240);
    ASSERT_EQ(sim.Width, 320);
    ASSERT_EQ(sim.Height, 240);
    // Source (80, 60) is the picture's top left; the blue block its bottom right.
    for (const auto& [x, y] : {std::pair{2, 2}, {317, 2}, {2, 237}, {250, 150}})
        expectColour(design, x, y, red);
    for (const auto& [x, y] : {std::pair{300, 220}, {317, 237}})
        expectColour(design, x, y, blue);
    // A smaller source lands at the top left, the rest stays white.
    for (const auto& [x, y] : {std::pair{2, 2}, {90, 40}})
        expectColour(sim, x, y, red);
    for (const auto& [x, y] : {std::pair{200, 20}, {20, 200}, {317, 237}})
        expectColour(sim, x, y, clWhite);

    // Windows without a picture give white pictures of the same size.
    chart.Free();
    simulation.Free();
    ASSERT_TRUE(Main->ExportUploadImages("ABC", designPath, simulationPath));
    design.LoadFromFile(designPath);
    ASSERT_EQ(design.Width, 320);
    ASSERT_EQ(design.Height, 240);
    expectColour(design, 160, 120, clWhite);
}

TEST_F(UploadTest, UploadPostsTheThreeFilesInOrder)
{
    // One scripted 200 reply, so any second request would get no answer.
    uploadtest::LoopbackServer server(std::vector<uploadtest::Reply>{{200, {}}});
    const std::string address = server.url("/design_data/upload");
    const auto shown = upload(address);

    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, DialogResponder::Kind::Message);
    EXPECT_EQ(shown[0].caption, "Upload Message");
    // The name is wrapped in a left-to-right mark and a first-strong isolate (U+200E, U+2068 ...
    // U+2069), so bidirectional text in it cannot reorder the message around it.
    EXPECT_EQ(shown[0].text, "Upload \u200E\u2068ABC\u2069?");
    EXPECT_EQ(shown[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(shown[1].kind, DialogResponder::Kind::Input);
    EXPECT_EQ(shown[1].caption, "UPLOAD");
    EXPECT_EQ(shown[1].text, "Set new upload url");
    EXPECT_EQ(shown[2].text, "Upload to \u200E\u2068" + address + "\u2069");
    EXPECT_EQ(shown[3].text, "Success!!");

    // The files left in the folder must match the posted part bodies byte for byte.
    const std::string xml = fileText(folder() + "/ABC.xml");
    const std::string design = fileText(folder() + "/ABC_design.jpg");
    const std::string simulation = fileText(folder() + "/ABC_simulation.jpg");
    const auto& requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/design_data/upload");
    const std::string contentType = request.headers.count("content-type") ? request.headers.at("content-type") : "";
    // rfind at position 0 checks for a prefix, so the boundary value itself is not compared.
    EXPECT_EQ(contentType.rfind("multipart/form-data; boundary=", 0), 0u) << contentType;

    const auto parts = uploadtest::ParseMultipart(contentType, request.body);
    ASSERT_EQ(parts.size(), 3u);
    // The body members are references bound to the file texts read above, which outlive this
    // array.
    const struct {
        const char* name;
        const char* fileName;
        const char* type;
        const std::string& body;
    } expected[] = {
        {"project", "ABC.xml", "text/xml", xml},
        {"design", "ABC_design.jpg", "jpg", design},
        {"simulation", "ABC_simulation.jpg", "jpg", simulation},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(parts[i].name, expected[i].name);
        EXPECT_EQ(parts[i].fileName, expected[i].fileName);
        const auto type = parts[i].headers.find("content-type");
        ASSERT_NE(type, parts[i].headers.end());
        EXPECT_EQ(type->second, expected[i].type);
        EXPECT_EQ(parts[i].body, expected[i].body);
    }
    const auto doc = uploadtest::ParseXml(parts[0].body);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_EQ(doc.root.attribute("name"), "ABC");
    // The upload rebuilds the yarn uses first, so the new design's yarn shows
    // on its layers with the applied run-in.
    const XmlElement& l1 = doc.root.children.at(0).children.at(0);
    EXPECT_EQ(l1.attribute("name"), "L1");
    // The first figure leaves come out as ratio 0 and mmrack 1700.
    expectYarn(l1, 0, {"A", "", "P/F 40/20 SD", "", "255,255,255", "100/0/0", ""}, {"0", "1700", "0", "0", "0"});
}

TEST_F(UploadTest, RedirectIsFollowedWithTheSameBody)
{
    // The 307 reply sends a relative Location, and the client must send the POST again to the same
    // server at the new target.
    uploadtest::LoopbackServer server(std::vector<uploadtest::Reply>{{307, "/design_data/upload2"}, {200, {}}});
    const auto shown = upload(server.url("/design_data/upload"));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].text, "Success!!");
    const auto& requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/design_data/upload2");
    // at() throws if a request has no content type, which fails the test.
    const auto first = uploadtest::ParseMultipart(requests[0].headers.at("content-type"), requests[0].body);
    const auto second = uploadtest::ParseMultipart(requests[1].headers.at("content-type"), requests[1].body);
    ASSERT_EQ(second.size(), 3u);
    // Parts are compared rather than raw bodies, so a new boundary on the repeated request does
    // not matter.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(second[i].name, first[i].name);
        EXPECT_EQ(second[i].body, first[i].body);
    }
}

TEST_F(UploadTest, FailuresOfTheServerAreShownAsFailures)
{
    {
        SCOPED_TRACE("error status");
        uploadtest::LoopbackServer server(std::vector<uploadtest::Reply>{{500, {}}});
        const auto shown = upload(server.url("/design_data/upload"));
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[3].messageKind, platform::MessageKind::Error);
        EXPECT_EQ(shown[3].text, "Upload failed: the server answered with status 500.");
        // An error status is not retried: exactly one request reaches the server.
        EXPECT_EQ(server.requests().size(), 1u);
    }
    {
        SCOPED_TRACE("refused connection");
        // Nothing listens on this port, so the connection is refused. Only the word "refused" is
        // required of the message.
        const auto shown =
            upload("http://127.0.0.1:" + std::to_string(uploadtest::ClosedLoopbackPort()) + "/design_data/upload");
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[3].messageKind, platform::MessageKind::Error);
        EXPECT_NE(shown[3].text.find("refused"), std::string::npos) << shown[3].text;
    }
}

TEST_F(UploadTest, TheCommandStopsBeforeWritingAnything)
{
    const struct {
        const char* name;
        std::optional<ModalResult> confirm;
        std::optional<std::string> address; // unset: Cancel in the address box
        bool addressAsked;
        const char* error; // the message shown last, or nullptr
    } cases[] = {
        {"No", ModalResult::No, {}, false, nullptr},
        {"Cancel", ModalResult::Cancel, {}, false, nullptr},
        {"Cancel in the address box", ModalResult::Yes, std::nullopt, true, nullptr},
        {"not http", ModalResult::Yes, std::string("ftp://127.0.0.1/design_data/upload"), true,
         "\"\u200E\u2068ftp://127.0.0.1/design_data/upload\u2069\" is not an upload address. Give an http:// or https:// "
         "address with a host."},
        {"no host", ModalResult::Yes, std::string("http:///design_data/upload"), true,
         "\"\u200E\u2068http:///design_data/upload\u2069\" is not an upload address. Give an http:// or https:// address "
         "with a host."},
        // U+202E typed into the address stays inside the quotes.
        {"override", ModalResult::Yes, std::string("\u202Ehttp:/x"), true,
         "\"\u200E\u2068\u202Ehttp:/x\u2069\" is not an upload address. Give an http:// or https:// address with a host."},
    };
    // Each case loads a fresh responder with exactly the answers it should use. The count of shown
    // dialogs then proves that nothing further was asked, for example 1 + 1 + 1 = 3 for "not
    // http".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogResponder r;
        // Every case sets confirm, so dereferencing it is fine.
        r.answerMessage(*c.confirm);
        if (c.addressAsked)
            r.answerInput(c.address);
        if (c.error)
            r.answerMessage(ModalResult::Ok);
        Main->Upload1Click();
        EXPECT_EQ(r.shown().size(), 1u + (c.addressAsked ? 1u : 0u) + (c.error ? 1u : 0u));
        // The emptiness guard keeps back() off an empty list when the count check above has
        // already failed.
        if (c.error && !r.shown().empty()) {
            EXPECT_EQ(r.shown().back().messageKind, platform::MessageKind::Error);
            EXPECT_EQ(r.shown().back().text, c.error);
        }
        EXPECT_TRUE(platform::ListFolder(data.file("Upload")).empty()); // start-up made it; nothing went in
    }
}

TEST_F(UploadTest, NamesThatCannotBeUploaded)
{
    {
        SCOPED_TRACE("never saved");
        // With no saved path, the command returns before any dialog.
        Main->Design.FilePath.clear();
        DialogResponder r;
        Main->Upload1Click();
        EXPECT_TRUE(r.shown().empty());
    }
    // Each of these names leaves nothing usable for the folder, and the command shows a single
    // error.
    for (const char* file : {"..trc", "...trc", ".trc"}) {
        SCOPED_TRACE(file);
        Main->Design.FilePath = data.file(file);
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        Main->Upload1Click();
        EXPECT_EQ(r.shown().size(), 1u);
        // continue keeps a failed count check from indexing an empty list.
        if (r.shown().empty())
            continue;
        EXPECT_EQ(r.shown()[0].messageKind, platform::MessageKind::Error);
        EXPECT_NE(r.shown()[0].text.find("cannot name the upload folder"), std::string::npos);
    }
    EXPECT_TRUE(platform::ListFolder(data.file("Upload")).empty());
}

TEST_F(UploadTest, AnUploadFolderThatCannotBeMadeStopsTheUpload)
{
    // remove deletes the empty folder left by start-up. The file written in its place then makes
    // creating the folder fail.
    std::filesystem::remove(data.file("Upload")); // start-up made it, empty
    data.write("Upload", "a file where the folder belongs");
    DialogResponder r;
    r.answerMessage(ModalResult::Yes)
        .answerInput("http://127.0.0.1:" + std::to_string(uploadtest::ClosedLoopbackPort()) + "/design_data/upload")
        .answerMessage(ModalResult::Ok)
        .answerMessage(ModalResult::Ok);
    Main->Upload1Click();
    // The folder error appears as the fourth dialog, after the confirmation, the address and the
    // notice, so the folder is made only after all the questions and before the POST.
    ASSERT_EQ(r.shown().size(), 4u);
    EXPECT_EQ(r.shown()[3].messageKind, platform::MessageKind::Error);
    EXPECT_EQ(r.shown()[3].text, "Cannot create the folder \u200E\u2068" + folder() + "\u2069.");
}

} // namespace
