/*
 * Checks how DStatistics turns values found in a user's documents into a list of suggestions for a
 * typed text. An attribute function returns the values of one document and may set options for
 * letter case; values that do not fit the typed filter are dropped, case variants can be merged,
 * and the rest are sorted by count and then in ascending order. The filter rules are tested
 * directly as static functions. The fixture tests run whole requests over two folders, either as a
 * direct call or through the queue with an answer on the main loop.
 */
#include "model/account/DStatistics.h"

#include "AccountTestSupport.h"
#include "model/documents/DRuMarriageCertificate.h"
#include "model/documents/DRuPassport.h"

#include <future>
#include <gtest/gtest.h>

namespace {

using accounttest::Answer;
using model::DDocument;
using model::DPerson;
using model::DStatistics;
using model::DStatisticsOptions;
using Value = DStatistics::Value;
using Values = DStatistics::Values;

// The birth date matters to the date test alone; elsewhere it stays unset and the last name is the
// value counted.
std::shared_ptr<DDocument> passportOf(std::string lastName,
                                      std::optional<core::Date> birthDate = std::nullopt) {
    auto passport = std::make_shared<model::DRuPassport>();
    auto holder = std::make_shared<DPerson>();
    holder->setLastName(std::move(lastName));
    holder->setBirthDate(birthDate);
    passport->setPerson(holder);
    return passport;
}

DPerson personNamed(std::string lastName) {
    DPerson person;
    person.setLastName(std::move(lastName));
    return person;
}

// Every person's last name: the holder's and those a kind adds.
Values lastNames(const DDocument& document, DStatisticsOptions&) {
    // The options are left untouched, so letter case changes only when nameAttribute or a wrapping
    // attribute asks for it. Persons without a last name add nothing, not an empty text.
    Values values;
    for (const auto& person : document.persons())
        if (person.lastName())
            values.emplace_back(*person.lastName());
    return values;
}

Values strings(std::initializer_list<const char*> texts) {
    Values values;
    // The explicit std::string makes sure that the Value holds its text alternative.
    for (const char* text : texts)
        values.emplace_back(std::string(text));
    return values;
}

class DStatisticsTest : public accounttest::MainLoopTest {
protected:
    void TearDown() override {
        // Requests still queued end before the base fixture is torn down.
        queue->drain();
        MainLoopTest::TearDown();
    }

    // Two folders, so the documents of every folder count.
    std::shared_ptr<DStatistics> statisticsOver(std::vector<std::shared_ptr<DDocument>> first,
                                                std::vector<std::shared_ptr<DDocument>> second = {}) {
        auto user = std::make_shared<model::DUser>();
        auto one = std::make_shared<model::DFolder>();
        one->addDocuments(first);
        auto two = std::make_shared<model::DFolder>();
        two->addDocuments(second);
        user->setFolders({one, two});
        return std::make_shared<DStatistics>(user, queue);
    }

    // Shared by all DStatistics objects of a test, so their requests run one after another with
    // whatever the test itself queues.
    std::shared_ptr<core::SerialQueue> queue = std::make_shared<core::SerialQueue>("account");
};

TEST(DStatisticsFilter, DropsEmptyValuesTheFilterItselfAndValuesNotStartingWithIt) {
    struct Case {
        const char* value;
        const char* filter;
        bool caseSensitive;
        bool dropped;
    };
    // An empty filter keeps any text that is not empty. Otherwise a text must start with the
    // filter and be longer than it: "Ив" keeps "Иванов", but "Иванов" drops both "Иванов" and
    // "Ив". With case sensitivity on, "иВАНОВ" drops "Иванов" because the start differs, not
    // because the two count as equal. "ÉCOLE" with "éc" shows that case is ignored beyond ASCII
    // and Cyrillic letters.
    const Case cases[] = {
        {"Иванов", "", false, false},      {"", "", false, true},
        {"", "Ив", false, true},           {"Иванов", "Иванов", false, true},
        {"Иванов", "иВАНОВ", false, true}, {"Иванов", "иВАНОВ", true, true},
        {"Иванов", "ив", false, false},    {"Иванов", "ив", true, true},
        {"Иванов", "Ив", true, false},     {"Петров", "Ив", false, true},
        {"Ив", "Иванов", false, true},     {"ÉCOLE", "éc", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.value << "\" / \"" << c.filter << '"');
        EXPECT_EQ(DStatistics::dropValue(Value(std::string(c.value)), Value(std::string(c.filter)),
                                         c.caseSensitive),
                  c.dropped);
    }
    // 365 days in seconds. A date is not turned into text for the comparison, so the filter "19"
    // cannot match or drop it.
    const Value date(core::Date(86400.0 * 365));
    EXPECT_TRUE(DStatistics::dropValue(date, date, false)) << "other values: dropped only when equal";
    EXPECT_FALSE(DStatistics::dropValue(date, Value(core::Date(0)), false));
    EXPECT_FALSE(DStatistics::dropValue(date, Value(std::string("19")), false));
}

TEST(DStatisticsFilter, NormalisesTheLetterCaseOfKeptTexts) {
    struct Case {
        const char* value;
        DStatisticsOptions options;
        const char* result;
    };
    // The flags are given by position. The second capitalises each word, including the part after
    // a hyphen; the third capitalises the first letter of the whole text and lowers the rest; the
    // fourth capitalises everything and wins when combined with the second. No flags leave the
    // text as typed. "ё" lies outside the contiguous Unicode run from "а" to "я", so a conversion
    // by fixed range would miss it.
    const Case cases[] = {
        {"иВАН-пЕТР смит", {}, "иВАН-пЕТР смит"},
        {"иВАН-пЕТР смит", {false, true, false, false}, "Иван-Петр Смит"},
        {"иВАН-пЕТР смит", {false, false, true, false}, "Иван-петр смит"},
        {"иВАН-пЕТР смит", {false, false, false, true}, "ИВАН-ПЕТР СМИТ"},
        {"иВАН-пЕТР смит", {false, true, false, true}, "ИВАН-ПЕТР СМИТ"},
        {"ёлкино", {false, false, true, false}, "Ёлкино"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // The empty filter drops none of these texts, which leaves the letter case as the one
        // thing under test.
        const auto kept =
            DStatistics::filterAndProcessValue(Value(std::string(c.value)), Value(std::string()), c.options);
        ASSERT_TRUE(kept);
        EXPECT_EQ(std::get<std::string>(*kept), c.result);
    }
    // Default options ignore case, so "Ив" equals the filter "ив" and the result is empty.
    EXPECT_FALSE(DStatistics::filterAndProcessValue(Value(std::string("Ив")), Value(std::string("ив")), {}));
}

TEST_F(DStatisticsTest, ANameTypedInAnyCaseCountsAsOneSuggestionMostFrequentFirst) {
    // Across both folders Иванов occurs three times, Петров twice and Абрамов once, so Абрамов
    // comes last although it is first in the alphabet.
    const auto statistics =
        statisticsOver({passportOf("ИВАНОВ"), passportOf("иванов"), passportOf("Петров")},
                       {passportOf("ИвАнОв"), passportOf("петров"), passportOf("Абрамов")});
    const auto words = DStatistics::nameAttribute(lastNames, false);
    EXPECT_EQ(statistics->statisticsForAttribute(words, Value(std::string())),
              strings({"Иванов", "Петров", "Абрамов"}));
    const auto capitals = DStatistics::nameAttribute(lastNames, true);
    EXPECT_EQ(statistics->statisticsForAttribute(capitals, Value(std::string())),
              strings({"ИВАНОВ", "ПЕТРОВ", "АБРАМОВ"}));
    EXPECT_EQ(statistics->statisticsForAttribute(words, Value(std::string("ИВ"))), strings({"Иванов"}));
    // All three spellings equal the typed text once case is ignored, so nothing is left to
    // suggest.
    EXPECT_EQ(statistics->statisticsForAttribute(words, Value(std::string("иванов"))), Values{})
        << "the typed value itself is not suggested";
}

TEST_F(DStatisticsTest, EqualCountsComeInAscendingOrderAndEveryPersonOfADocumentCounts) {
    auto marriage = std::make_shared<model::DRuMarriageCertificate>();
    marriage->setHusband(personNamed("Сидоров"));
    marriage->setWife(personNamed("Белова"));
    // Белова counts twice, once as the wife and once as a passport holder, and leads the list.
    // Сидоров and Яковлев have one each, so ascending order decides between them.
    const auto statistics = statisticsOver({passportOf("Яковлев"), marriage, passportOf("Белова")});
    EXPECT_EQ(statistics->statisticsForAttribute(lastNames, Value(std::string())),
              strings({"Белова", "Сидоров", "Яковлев"}));
    // Documents are counted here, not persons: the marriage certificate is one entry although it
    // names two people.
    EXPECT_EQ(statistics->allDocuments()->size(), 3u);
}

TEST_F(DStatisticsTest, PlacesKeepTheCaseTheyWereTypedWithAndCaseVariantsCountAsOne) {
    const auto bornIn = [](const char* place) {
        auto passport = std::make_shared<model::DRuPassport>();
        auto holder = std::make_shared<DPerson>();
        holder->setBirthPlace(std::string(place));
        passport->setPerson(holder);
        // The cast to the base type lets the braced lists below form the vectors of DDocument
        // pointers that statisticsOver takes.
        return std::static_pointer_cast<DDocument>(passport);
    };
    // Ignoring case, Moscow occurs three times, Ростов-на-Дону twice and ПОС. ЯРОВОЕ once, which
    // gives the order expected below.
    const auto statistics = statisticsOver(
        {bornIn("Г. МОСКВА"), bornIn("гор. Ростов-на-Дону"), bornIn("г. Москва"), bornIn("ПОС. ЯРОВОЕ")},
        {bornIn("Г. МОСКВА"), bornIn("гор. Ростов-на-Дону")});
    const auto places = [](bool allCapitals) -> DStatistics::Attribute {
        return [allCapitals](const DDocument& document, DStatisticsOptions& options) {
            // keepSpelling overrides this flag, as the expected "г. Москва" keeps its small first
            // letter. capitalizeAllCharacters in turn overrides both.
            options.capitalizeFirstLetter = true;
            options.keepSpelling = true;
            options.capitalizeAllCharacters = allCapitals;
            Values values;
            for (const auto& person : document.persons())
                if (person.birthPlace())
                    values.emplace_back(*person.birthPlace());
            return values;
        };
    };
    // Moscow counts three times, written with small letters as once typed so rather than in
    // capitals; a place only ever typed in capitals stays so.
    EXPECT_EQ(statistics->statisticsForAttribute(places(false), Value(std::string())),
              strings({"г. Москва", "гор. Ростов-на-Дону", "ПОС. ЯРОВОЕ"}));
    // The capital filter also finds places that start with a small letter, and it drops "ПОС.
    // ЯРОВОЕ".
    EXPECT_EQ(statistics->statisticsForAttribute(places(false), Value(std::string("Г"))),
              strings({"г. Москва", "гор. Ростов-на-Дону"}));
    EXPECT_EQ(statistics->statisticsForAttribute(places(true), Value(std::string())),
              strings({"Г. МОСКВА", "ГОР. РОСТОВ-НА-ДОНУ", "ПОС. ЯРОВОЕ"}));
}

TEST_F(DStatisticsTest, OptionsSetByTheAttributeStaySetForLaterDocuments) {
    const auto statistics =
        statisticsOver({passportOf("первый"), passportOf("второй"), passportOf("третий")});
    int calls = 0;
    const DStatistics::Attribute attribute = [&calls](const DDocument& document,
                                                      DStatisticsOptions& options) {
        // One options object serves the whole request. The first document is handled before the
        // flag is set and stays in small letters; the third is capitalised although its own call
        // sets nothing.
        if (++calls == 2)
            options.capitalizeAllCharacters = true;
        return lastNames(document, options);
    };
    // With one occurrence each, the texts are ordered by character code, where capitals precede
    // small letters, so "первый" comes last.
    EXPECT_EQ(statistics->statisticsForAttribute(attribute, Value(std::string())),
              strings({"ВТОРОЙ", "ТРЕТИЙ", "первый"}));
}

TEST_F(DStatisticsTest, DatesAreSuggestedByFrequencyAndOrder) {
    // Ten times 365 days before and after the reference date. The later one occurs twice and must
    // come first, which ascending order alone would not give.
    const core::Date early(-86400.0 * 3650), late(86400.0 * 3650);
    const auto statistics =
        statisticsOver({passportOf("a", late), passportOf("b", early), passportOf("c", late)});
    const DStatistics::Attribute birthDates = [](const DDocument& document, DStatisticsOptions&) {
        Values values;
        if (document.person() && document.person()->birthDate())
            values.emplace_back(*document.person()->birthDate());
        return values;
    };
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(statistics->statisticsForAttribute(birthDates, Value(std::string())), (Values{late, early}));
    // Both documents with the typed date are dropped, since a date equal to the filter is not
    // suggested.
    EXPECT_EQ(statistics->statisticsForAttribute(birthDates, Value(late)), (Values{early}));
}

TEST_F(DStatisticsTest, AnswersOnTheMainLoopWithAnEmptyListWhenThereIsNothing) {
    for (const bool withUser : {true, false}) {
        SCOPED_TRACE(withUser ? "no documents" : "no user");
        // statisticsOver builds a user with two empty folders, so the case without a user has to
        // construct DStatistics itself.
        const auto statistics = withUser ? statisticsOver({}) : std::make_shared<DStatistics>(nullptr, queue);
        // Without a user there is no document list at all, while a user without documents has an
        // empty one. The request below answers both with an empty list.
        EXPECT_EQ(statistics->allDocuments().has_value(), withUser);
        Answer<std::optional<Values>> answer;
        statistics->statisticsForAttribute(lastNames, Value(std::string()), answer.recorder());
        settle(*queue);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.result, std::optional<Values>(Values{}));
        EXPECT_FALSE(answer.error);
    }
}

TEST_F(DStatisticsTest, ACancelledRequestNeverDeliversTheList) {
    const auto statistics = statisticsOver({passportOf("Иванов")});
    Answer<std::optional<Values>> cancelled, delivered;
    // The queue is held until the cancel has happened, so the request cannot run before it.
    std::promise<void> gate;
    // share() makes the future copyable, and with it the lambda that captures it.
    queue->async([opened = gate.get_future().share()] { opened.wait(); });
    statistics->statisticsForAttribute(lastNames, Value(std::string()), cancelled.recorder())->cancel();
    statistics->statisticsForAttribute(lastNames, Value(std::string()), delivered.recorder());
    // The gate must open before settle, which would otherwise wait on a queue that is still
    // blocked.
    gate.set_value();
    settle(*queue);
    // Cancelling still gives exactly one answer: the cancel error, with no list in place of an
    // empty one.
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_FALSE(cancelled.result.has_value());
    ASSERT_TRUE(cancelled.error);
    EXPECT_EQ(cancelled.error->code, core::kUserCancelledErrorCode);
    // The request queued after the cancelled one is unaffected and gets its list.
    EXPECT_EQ(delivered.result, std::optional<Values>(strings({"Иванов"})));
}

} // namespace
