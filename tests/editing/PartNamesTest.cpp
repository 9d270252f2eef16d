// Part names and titles from templates: the fields, file-name safety, names two parts would share,
// the templates refused, and the tags each part is written with.
#include "editing/AudioDocument.h"
#include "editing/PartNames.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"

#include <gtest/gtest.h>

namespace {

class PartNamesTest : public ::testing::Test {
protected:
    PartNamesTest() {
        document.Tags().artist = "AC/DC";
        document.Tags().title = "Live: \"Best\" Of";
        document.Tags().album = "Tour";
        document.Tags().track = "7";
    }
    static PartNaming Naming(const std::string& name, const std::string& title = {}) {
        std::string error;
        PartNaming naming;
        if (!name.empty())
            naming.name = PartTemplate::Parse(name, error);
        if (!title.empty())
            naming.title = PartTemplate::Parse(title, error);
        EXPECT_EQ(error, "");
        return naming;
    }

    ConsolePromptSink prompt{nullptr};
    SourceRegistry registry{prompt};
    AudioDocument document{registry, 1, "/music/show.mp3", "show.mp3"};
};

TEST_F(PartNamesTest, NamesComeFromTheTemplateMadeSafe) {
    const struct {
        std::string name;
        std::vector<std::string> expected;
    } cases[] = {
        {"{artist} - {title} ({n:02} of {count})",
         {"AC_DC - Live_ _Best_ Of (01 of 3).mp3", "AC_DC - Live_ _Best_ Of (02 of 3).mp3",
          "AC_DC - Live_ _Best_ Of (03 of 3).mp3"}},
        {"{base}-{n:03} {album}", {"show-001 Tour.mp3", "show-002 Tour.mp3", "show-003 Tour.mp3"}},
        {"{{{n}}} {track}", {"{1} 7.mp3", "{2} 7.mp3", "{3} 7.mp3"}},
        // No way out of the folder, no hidden files.
        {"../{album}/{n}", {"_Tour_1.mp3", "_Tour_2.mp3", "_Tour_3.mp3"}},
        {"..", {"show.mp3", "show 02.mp3", "show 03.mp3"}},
        // A name the parts would share takes the part's number.
        {"{album}", {"Tour.mp3", "Tour 02.mp3", "Tour 03.mp3"}},
        {"{comment}", {"show.mp3", "show 02.mp3", "show 03.mp3"}},
        {"a\tb|c*d?e<f>g\\h", {"a_b_c_d_e_f_g_h.mp3", "a_b_c_d_e_f_g_h 02.mp3", "a_b_c_d_e_f_g_h 03.mp3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Naming(c.name).FileNames(document, 3), c.expected) << c.name;
    EXPECT_EQ(PartNaming{}.FileNames(document, 2), (std::vector<std::string>{"show-01.mp3", "show-02.mp3"}));
}

TEST_F(PartNamesTest, LongNamesAreCutAtACharacterBoundary) {
    std::string title;
    for (int i = 0; i < 200; ++i)
        title += "\xC3\xA9";  // é, two bytes
    document.Tags().title = title;
    const std::string name = Naming("{title}").FileNames(document, 1).front();
    EXPECT_LE(name.size(), 255u);
    EXPECT_GT(name.size(), 200u);
    EXPECT_EQ(name.substr(name.size() - 4), ".mp3");
    EXPECT_EQ(name.substr(0, name.size() - 4).size() % 2, 0u);
}

TEST_F(PartNamesTest, TemplatesThatCannotBeReadAreRefused) {
    for (const char* text : {"{nope}", "{title:02}", "{n:2}", "{n:0x}", "{n", "n}", "a {count:}"}) {
        std::string error;
        EXPECT_FALSE(PartTemplate::Parse(text, error)) << text;
        EXPECT_NE(error, "") << text;
    }
}

TEST_F(PartNamesTest, PartsAreTaggedWithTrackNumberAndTitle) {
    const PartNaming naming = Naming("{n}", "{title} - part {n} of {count}");
    const AudioFileInfo tags = naming.Tags(document, 2, 4);
    EXPECT_EQ(tags.track, "2/4");
    EXPECT_EQ(tags.title, "Live: \"Best\" Of - part 2 of 4");
    EXPECT_EQ(tags.artist, "AC/DC");
    EXPECT_EQ(tags.album, "Tour");
    EXPECT_EQ(naming.Title(document, 3, 4), "Live: \"Best\" Of - part 3 of 4");
    // Without a title template a part keeps the document's title and is listed under its name.
    EXPECT_EQ(Naming("{album} {n}").Tags(document, 1, 4).title, "Live: \"Best\" Of");
    EXPECT_EQ(Naming("{album} {n}").Title(document, 1, 4), "Tour 1");
    // Without templates the parts carry the document's tags as they are.
    EXPECT_EQ(PartNaming{}.Tags(document, 1, 4).track, "7");
}

}  // namespace
