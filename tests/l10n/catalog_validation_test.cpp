/*
 * Tests the catalogue checks validCatalog and catalogProblem, starting from the German catalogue
 * of the fixtures. A table of single faults is applied, each to a fresh copy, and every resulting
 * problem text must name the affected key. withPluralForms builds catalogues from the English
 * template with chosen plural categories, which probe the per-language plural rules together with
 * requiredPluralCategories.
 */
#include "l10n/catalog_validation.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalog_fixtures.h"

namespace tinterra {
namespace {

using nlohmann::json;

// One mutation of an otherwise valid German catalogue; name labels failures, and keyInProblem must
// appear in double quotes in the problem text.
struct Fault {
    const char* name;
    std::function<void(json&)> change;
    const char* keyInProblem;  // the key that the problem names
};

TEST(ValidCatalog, AcceptsATranslatedGermanCatalogue) {
    EXPECT_TRUE(validCatalog(test::germanCatalogue(), "de"));
    EXPECT_EQ(catalogProblem(test::germanCatalogue(), "de"), std::nullopt);
}

TEST(ValidCatalog, RejectsAGermanCatalogueWithAnyFaultyEntry) {
    const Fault faults[] = {
        {"missing key", [](json& m) { m.erase("common.retry"); }, "common.retry"},
        {"extra key",
         [](json& m) {
             // A key the English template lacks; a well-formed entry is still rejected.
             m["common.unknown"] = {{"text", "x"}};
         },
         "common.unknown"},
        {"one key renamed",
         [](json& m) {
             // A rename both removes a key and adds one; the test requires the message to name the
             // removed original, "shell.daily".
             m.erase("shell.daily");
             m["shell.dailly"] = {{"text", "Täglich"}};
         },
         "shell.daily"},
        {"blank text", [](json& m) { m["paint_screen.find"]["text"] = " \t\n"; }, "paint_screen.find"},
        {"empty text", [](json& m) { m["paint_screen.find"]["text"] = ""; }, "paint_screen.find"},
        {"missing placeholder", [](json& m) { m["common.resume"]["text"] = "{title} · fertig"; },
         "common.resume"},
        {"extra placeholder", [](json& m) { m["common.resume"]["text"] = "{title} · {percent} {done}"; },
         "common.resume"},
        {"placeholder in a plain text", [](json& m) { m["common.retry"]["text"] = "Nochmal {count}"; },
         "common.retry"},
        {"renamed placeholder", [](json& m) { m["common.palette_a11y"]["text"] = "Farbe {nummer}"; },
         "common.palette_a11y"},
        {"entry not an object", [](json& m) { m["common.retry"] = "Nochmal"; }, "common.retry"},
        {"text missing",
         [](json& m) {
             // The entry stays an object but has only a description and no "text" member.
             m["common.retry"] = {{"description", "x"}};
         },
         "common.retry"},
        {"text a number", [](json& m) { m["common.retry"]["text"] = 3; }, "common.retry"},
        {"plain text where English is plural",
         [](json& m) { m["common.colours"]["text"] = "{count} Farben"; }, "common.colours"},
        {"plural where English is plain",
         [](json& m) {
             // The English common.retry is plain text, so a plural object here is rejected even
             // with valid categories.
             m["common.retry"]["text"] = {{"one", "a"}, {"other", "b"}};
         },
         "common.retry"},
        {"plural without other",
         [](json& m) {
             // German's "one" form alone is not enough; "other" must be present.
             m["common.colours"]["text"] = {{"one", "{count} Farbe"}};
         },
         "common.colours"},
        {"plural form blank", [](json& m) { m["common.colours"]["text"]["other"] = "  "; }, "common.colours"},
        {"plural form not a string", [](json& m) { m["common.colours"]["text"]["other"] = json::array(); },
         "common.colours"},
        {"plural form lacks the count", [](json& m) { m["common.stars_a11y"]["text"]["one"] = "ein Stern"; },
         "common.stars_a11y"},
        {"unknown plural category",
         [](json& m) { m["common.colours"]["text"]["several"] = "{count} Farben"; }, "common.colours"},
    };
    // Each fault gets a fresh copy, so a failure points to exactly one change.
    for (const Fault& fault : faults) {
        json map = test::germanCatalogue();
        fault.change(map);
        EXPECT_FALSE(validCatalog(map, "de")) << fault.name;
        const auto problem = catalogProblem(map, "de");
        ASSERT_TRUE(problem.has_value()) << fault.name;
        // Searches for the key wrapped in quotes, e.g. "\"common.retry\"", the form in which
        // NamesTheMissingPluralCategory shows it.
        EXPECT_NE(problem->find(std::string("\"") + fault.keyInProblem + "\""), std::string::npos)
            << fault.name << ": " << *problem;
    }
}

TEST(ValidCatalog, RejectsWhatIsNotAnObject) {
    // An empty object is rejected as well as an array, a string and null.
    for (const json& value : {json::array(), json("text"), json(nullptr), json::object()}) {
        EXPECT_FALSE(validCatalog(value, "de")) << value.dump();
    }
}

// Only "text" is checked: a missing description, a numeric one and an unknown member all pass.
TEST(ValidCatalog, IgnoresDescriptionsAndOtherMembers) {
    json map = test::germanCatalogue();
    map["common.retry"].erase("description");
    map["common.resume"]["description"] = 42;
    map["shell.daily"]["context"] = "tab label";
    EXPECT_TRUE(validCatalog(map, "de"));
}

// Placeholders are compared as sets: "{percent} von {title} ({percent})" yields {percent, title},
// so order and repeats do not matter.
TEST(ValidCatalog, AllowsPlaceholdersInAnyOrderAndRepeated) {
    json map = test::germanCatalogue();
    map["common.resume"]["text"] = "{percent} von {title} ({percent})";
    EXPECT_TRUE(validCatalog(map, "de"));
}

// Every plural message of the template given exactly `forms`.
json withPluralForms(const std::vector<std::string>& categories) {
    json map = test::englishTemplate();
    for (auto& [key, entry] : map.items()) {
        if (!entry["text"].is_object()) continue;
        const std::string form = entry["text"]["other"];
        entry["text"] = json::object();
        for (const std::string& category : categories) entry["text"][category] = form;
    }
    return map;
}

TEST(ValidCatalog, ChecksThePluralCategoriesThatTheLanguageNeeds) {
    struct Case {
        const char* tag;
        std::vector<std::string> categories;
        bool accepted;
    };
    // Extra known categories are allowed (tr with "few"), while an unknown one ("several") is
    // rejected. Tags are matched regardless of case and of "_" versus "-" (PT_br). The region
    // matters, since pt-BR needs "many". A script subtag, as in sr-Latn, still selects the
    // language's rules.
    const Case cases[] = {
        {"ru", {"one", "other"}, false},
        {"ru", {"one", "few", "many", "other"}, true},
        {"uk", {"one", "few", "other"}, false},
        {"tr", {"one", "other", "few"}, true},
        {"tr", {"other"}, false},
        {"de", {"one", "other", "several"}, false},
        {"ja", {"other"}, true},
        {"zh-Hant", {"other"}, true},
        {"ar", {"zero", "one", "two", "few", "many", "other"}, true},
        {"ar", {"one", "two", "few", "many", "other"}, false},
        {"he", {"one", "two", "other"}, true},
        {"iw", {"one", "other"}, false},  // the legacy code is Hebrew too
        {"sr-Latn", {"one", "few", "other"}, true},
        {"sr-Latn", {"one", "other"}, false},
        {"pt-BR", {"one", "other"}, false},
        {"pt-BR", {"one", "many", "other"}, true},
        {"PT_br", {"one", "many", "other"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validCatalog(withPluralForms(c.categories), c.tag), c.accepted)
            << c.tag << " with " << json(c.categories).dump();
    }
}

TEST(ValidCatalog, NamesTheMissingPluralCategory) {
    // The entry named is create_screen.colour_count, the first plural message in English order,
    // although common.colours sorts before it in the json object.
    const auto problem = catalogProblem(withPluralForms({"one", "other"}), "ru");
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(*problem,
              "\"create_screen.colour_count\": the plural category \"few\" that \"ru\" needs is missing");
}

TEST(RequiredPluralCategories, FollowTheLanguageTable) {
    using List = std::vector<std::string>;
    EXPECT_EQ(requiredPluralCategories("ar"), (List{"zero", "one", "two", "few", "many", "other"}));
    EXPECT_EQ(requiredPluralCategories("cs"), (List{"one", "few", "many", "other"}));
    EXPECT_EQ(requiredPluralCategories("hr"), (List{"one", "few", "other"}));
    EXPECT_EQ(requiredPluralCategories("it"), (List{"one", "many", "other"}));
    EXPECT_EQ(requiredPluralCategories("he"), (List{"one", "two", "other"}));
    EXPECT_EQ(requiredPluralCategories("vi"), (List{"other"}));
    EXPECT_EQ(requiredPluralCategories("tr"), (List{"one", "other"}));
    EXPECT_EQ(requiredPluralCategories("hu"), (List{"one", "other"}));
    // An empty tag gets the two categories one and other.
    EXPECT_EQ(requiredPluralCategories(""), (List{"one", "other"}));
}

}  // namespace
}  // namespace tinterra
