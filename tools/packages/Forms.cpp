/*
 * Describes the printed form of each supported page as constant data and finds a form by its page
 * name. An entry in the table of forms refers, through spans, to the arrays above it; their items
 * name values, and FormPainter looks those names up among the slots and frames of the page's own
 * table. One description therefore fits both idioms, and a name that the page's table lacks prints
 * nothing. All of it is constant data with static storage, so lookups share no changing state and
 * need no order of calls.
 */
#include "tools/packages/Form.h"

#include <array>

// The printed forms of the pages. Captions are in the form's language and stand where the paper
// prints them; the values themselves are never drawn here.
namespace packages {

namespace {

using V = std::string_view;

// The closing quote of a day ("«15»"): it follows the two digits closely, inside the day's box,
// instead of crowding the month that starts right after the box.
constexpr Mark closingQuote(V day) {
    // The 6 is Mark::inside, in phone-page points. With a unit of 1, a slot ending at 100 puts the
    // quote at 101.5. If the next slot starts at 103 and the value's size is 12, the quote must
    // end by 103 - 3 = 100; a quote 5 wide steps back to 95.5, the furthest allowed, and then
    // shrinks until it fits. The 0 ties the mark to the value's first slot.
    return {day, "»", Side::After, 0, 6};
}

// -- Russian passport (110)
constexpr Paper kPassportPaper{{250, 238, 232}, {205, 150, 140}, {120, 60, 50}, {137, 49, 49}};
constexpr Caption kPassport1Captions[] = {
    {"deliveredBy", "Паспорт выдан"},      {"dates.delivery", "Дата выдачи"},
    {"codeWithMask", "Код подразделения"}, {"person.lastName", "Фамилия"},
    {"person.firstName", "Имя"},           {"person.middleName", "Отчество"},
    {"person.birthDate", "Дата рождения"}, {"person.birthPlace", "Место рождения"},
};
// Numbers are x, baseline y and size: x and size are fractions of the page's width, y of its
// height. On a page 320 by 480 this text is centred on x = 80, with its baseline at 40.8 and a
// size of 8.64. Headings aren't measured against the page or the slots, so a longer text needs a
// smaller size here.
constexpr Heading kPassport1Headings[] = {
    {"РОССИЙСКАЯ ФЕДЕРАЦИЯ", 0.25, 0.085, 0.027},
};

// -- Russian passport for travel abroad (102)
constexpr Paper kForeignPaper{{241, 237, 246}, {160, 145, 195}, {70, 60, 100}, {164, 26, 38}};
// Place::Above skips the attempt to fit at the left, and with it the shrinking. For a value of
// size 10 at a unit of 1, the caption is 6 points high and its baseline lies 7.8 + 1.5 = 9.3 above
// the value's. Its width isn't compared with the slot's, so long bilingual texts simply run on;
// only the passport number's caption is Auto.
constexpr Caption kForeignCaptions[] = {
    {"person.lastName", "Фамилия / Surname", Place::Above},
    {"person.firstAndMiddleNameRu", "Имя / Given names", Place::Above},
    {"numberWithMask", "Паспорт № / Passport No."},
    {"person.citizenship", "Гражданство / Nationality", Place::Above},
    {"person.birthDate", "Дата рождения / Date of birth", Place::Above},
    {"person.birthPlace", "Место рождения / Place of birth", Place::Above},
    {"dates.delivery", "Дата выдачи / Date of issue", Place::Above},
    {"deliveredBy", "Кем выдан / Authority", Place::Above},
    {"dates.expiration", "Дата окончания срока действия / Date of expiry", Place::Above},
};
// Centred on 0.59 rather than 0.5 to make room for the emblem. The disc under the rosette reaches
// 0.11 + 0.06 * 1.15 = 0.179 of the width, and the middle of what remains to its right is about
// 0.59. Move the emblem and these move with it only by hand.
constexpr Heading kForeignHeadings[] = {
    {"РОССИЙСКАЯ ФЕДЕРАЦИЯ / RUSSIAN FEDERATION", 0.59, 0.09, 0.029},
    {"ПАСПОРТ / PASSPORT", 0.59, 0.15, 0.036},
};

// -- old Russian driving licence (101)
constexpr Paper kLicencePaper{{248, 230, 234}, {214, 155, 172}, {95, 45, 60}, {150, 40, 60}};
// When no slot has a caption's value, placedOf falls back to a picture frame of that name, taking
// a baseline 0.45 of the frame's height below its top and half the height as size. Above such a
// frame 20 points high, at a unit of 1, the caption's baseline is 9 - 7.8 - 1.5 = -0.3, just over
// the top line.
constexpr Caption kLicenceCaptions[] = {
    {"person.lastName", "Фамилия"},           {"person.firstName", "Имя"},
    {"person.middleName", "Отчество"},        {"person.birthDate", "Дата рождения"},
    {"person.birthPlace", "Место рождения"},  {"person.livePlace", "Место жительства"},
    {"deliveredBy", "Выдано", Place::Above},  {"dates.delivery", "Дата выдачи"},
    {"dates.expiration", "Действительно до"}, {"notes", "Особые отметки"},
    {"category", "Категории", Place::Above},
};
constexpr Mark kLicenceMarks[] = {{"number", "№", Side::Before}};
constexpr Heading kLicenceHeadings[] = {{"ВОДИТЕЛЬСКОЕ УДОСТОВЕРЕНИЕ", 0.5, 0.075, 0.03}};

// -- card driving licence (114)
constexpr Paper kCardLicencePaper{{247, 234, 240}, {216, 162, 184}, {85, 40, 62}, {150, 30, 60}};
// Such short texts normally fit at the left, where a caption ends 2.5 units before its slot.
constexpr Caption kCardLicence1Captions[] = {
    {"person.lastName", "1."},   {"person.firstAndMiddleNameRu", "2."},
    {"person.birthDate", "3."},  {"dates.delivery", "4a)"},
    {"dates.expiration", "4b)"}, {"deliveredBy", "4c)"},
    {"serialAndNumber", "5."},   {"person.livePlace", "8."},
    {"categories", "9."},
};
constexpr Heading kCardLicence1Headings[] = {{"ВОДИТЕЛЬСКОЕ УДОСТОВЕРЕНИЕ", 0.56, 0.075, 0.028}};

// -- military ID (109)
constexpr Paper kMilitaryPaper{{241, 239, 229}, {165, 155, 120}, {75, 62, 40}, {137, 49, 49}};
// The caption hangs on the day's slot and stands above it, because the opening quote already takes
// the room at the day's left.
constexpr Caption kMilitary1Captions[] = {
    {"person.lastName", "Фамилия"},         {"person.firstName", "Имя"},
    {"person.middleName", "Отчество"},      {"person.birthDate", "Дата рождения"},
    {"deliveredBy", "Военный билет выдан"}, {"dates.delivery.day", "Дата выдачи", Place::Above},
};
// The two quotes are a pair: placeMark finds the closing one by value and row, whatever the order
// here, and moves the opening one into the slot by as much as the closing one stepped back. The
// year's mark keeps inside at 0, so it never enters its slot and can only shrink, down to 5
// points, when the next value is close.
constexpr Mark kMilitary1Marks[] = {{"dates.delivery.day", "«", Side::Before},
                                    closingQuote("dates.delivery.day"),
                                    {"dates.delivery.year", "г."}};
constexpr Heading kMilitary1Headings[] = {{"ВОЕННЫЙ БИЛЕТ", 0.5, 0.16, 0.07}};
// Place::Left keeps "от" on the line even where it doesn't fit at the smallest size; Auto would
// lift it above. The gap counts the opening quote: with a quote 5 wide and a unit of 1 it is 2.5 +
// 5 + 1.5 = 9, so the word ends 2.5 before the quote, which itself starts 6.5 before the slot.
constexpr Caption kMilitary2Captions[] = {
    {"vus.number", "ВУС №"},
    {"vus.codeWithMask", "Код ВУС"},
    {"rank.rank", "Воинское звание"},
    {"rank.awardedBy", "Присвоено"},
    {"rank.order.number", "Приказ №", Place::Above},
    {"rank.order.date.day", "от", Place::Left},
    {"reserve.category", "Категория запаса"},
    {"reserve.group", "Группа учёта"},
    {"reserve.staff", "Состав"},
    {"suitability", "Категория годности"},
    {"commissariat", "Военный комиссариат"},
};
constexpr Mark kMilitary2Marks[] = {{"rank.order.date.day", "«", Side::Before},
                                    closingQuote("rank.order.date.day"),
                                    {"rank.order.date.year", "г."}};

// -- vehicle registration certificate (111)
constexpr Paper kVehiclePaper{{244, 236, 241}, {188, 145, 175}, {80, 45, 70}, {164, 26, 38}};
// How much room these long captions have at the left depends on the page: the limit is the
// furthest right of 6 units from the edge, 4 units inside the border's band, and 3 units past a
// slot or frame that ends before this slot on the same line. Adding a slot to the page's table can
// therefore push a caption above its line.
constexpr Caption kVehicle1Captions[] = {
    {"vehicle.sign", "Регистрационный знак"},     {"vehicle.vin", "Идентификационный номер (VIN)"},
    {"vehicle.makeAndModel", "Марка, модель"},    {"vehicle.year", "Год выпуска ТС"},
    {"vehicle.engine.model", "Модель двигателя"}, {"vehicle.chassis", "Шасси (рама) №"},
    {"vehicle.body", "Кузов (кабина, прицеп) №"},
};
// The emblem's radius is a fraction of the width but its centre's y one of the height, so the gap
// below it changes with the page's proportions. On a page 300 by 480 the disc ends at 24 + 13.8 =
// 37.8, while the first heading's baseline is at 52.8 with letters of size 15. Check both idioms
// after moving either.
constexpr Heading kVehicle1Headings[] = {
    {"СВИДЕТЕЛЬСТВО", 0.5, 0.11, 0.05},
    {"О РЕГИСТРАЦИИ ТРАНСПОРТНОГО СРЕДСТВА", 0.5, 0.16, 0.032},
};
constexpr Caption kVehicle2Captions[] = {
    {"vehicle.type", "Тип ТС"},
    {"vehicle.category", "Категория ТС"},
    {"vehicle.engine.number", "Двигатель №"},
    {"vehicle.color", "Цвет"},
    {"vehicle.engine.power", "Мощность двигателя, кВт/л.с."},
    {"vehicle.engine.capacity", "Рабочий объём двигателя, см³"},
    {"vehicle.passport.serial", "Паспорт ТС серия"},
    {"notes", "Особые отметки"},
};
constexpr Mark kVehicle2Marks[] = {{"vehicle.passport.number", "№", Side::Before}};

// -- vehicle insurance policy (104): digit boxes for the period
constexpr Paper kInsurancePaper{{233, 243, 233}, {125, 175, 135}, {40, 80, 50}, {30, 90, 50}};
// Each date of the period is split into one slot per digit, so its caption names only the first
// digit. If it has to go above, it clears the box's top line, because the slot is listed as boxed.
constexpr Caption kInsuranceCaptions[] = {
    {"serial", "Серия"},
    {"period.begin.day.1", "Срок страхования с"},
    {"period.end.day.1", "по"},
    {"contract.cost", "Страховая сумма"},
    {"company.name", "Страховщик"},
    {"company.address", "Адрес"},
    {"company.phone", "Телефон"},
    {"company.agent", "Представитель"},
};
// The "20" is printed by the form in front of the year's first box, so the boxes hold only the
// digits after the century: 2024 would show as "20" and then 2 and 4. The dots follow the second
// digit of the day and of the month.
constexpr Mark kInsuranceMarks[] = {
    {"number", "№", Side::Before}, {"period.begin.day.2", "."},
    {"period.begin.month.2", "."}, {"period.begin.year.3", "20", Side::Before},
    {"period.begin.year.4", "г."}, {"period.end.day.2", "."},
    {"period.end.month.2", "."},   {"period.end.year.3", "20", Side::Before},
    {"period.end.year.4", "г."},   {"contract.cost", "руб."},
};
// Names are compared whole, so each digit's slot must be listed; one left out would fall through
// to the underline rule. A box runs from 0.95 of the value's size above the baseline to 0.35 below
// it, 13 points high for a size of 10. The border reads this list too and keeps clear of the
// boxes, not just of the letters.
constexpr V kInsuranceBoxes[] = {
    "period.begin.day.1",  "period.begin.day.2",  "period.begin.month.1", "period.begin.month.2",
    "period.begin.year.3", "period.begin.year.4", "period.end.day.1",     "period.end.day.2",
    "period.end.month.1",  "period.end.month.2",  "period.end.year.3",    "period.end.year.4",
};
// The last two values are centred and inkColour. They are positional, so centred has to be written
// out, though true is its default, to reach the ink colour for the smaller lines.
constexpr Heading kInsuranceHeadings[] = {
    {"СТРАХОВОЙ ПОЛИС", 0.5, 0.165, 0.05},
    {"обязательного страхования гражданской ответственности", 0.5, 0.21, 0.028, Face::Regular, true, true},
    {"владельцев транспортных средств", 0.5, 0.245, 0.028, Face::Regular, true, true},
};

// -- pension insurance certificate (105): the number in four boxes
constexpr Paper kPensionPaper{{226, 240, 224}, {115, 165, 115}, {30, 75, 35}, {20, 90, 40}};
constexpr Caption kPensionCaptions[] = {
    {"numberPart1", "№"},
    {"person.lastName", "Ф.И.О."},
    {"person.birthDate.day", "Дата и место рождения"},
    {"dates.delivery.day", "Дата регистрации"},
};
// Hyphens follow the first two boxes only, the way 123-456-789 01 is written: a space, not a
// hyphen, comes before the last group.
constexpr Mark kPensionMarks[] = {
    {"numberPart1", "-"},
    {"numberPart2", "-"},
    {"person.birthDate.day", "«", Side::Before},
    closingQuote("person.birthDate.day"),
    {"person.birthDate.year", "г."},
    {"dates.delivery.day", "«", Side::Before},
    closingQuote("dates.delivery.day"),
    {"dates.delivery.year", "г."},
};
constexpr V kPensionBoxes[] = {"numberPart1", "numberPart2", "numberPart3", "numberPart4"};
constexpr Heading kPensionHeadings[] = {
    {"СТРАХОВОЕ СВИДЕТЕЛЬСТВО", 0.5, 0.12, 0.05},
    {"ОБЯЗАТЕЛЬНОГО ПЕНСИОННОГО СТРАХОВАНИЯ", 0.5, 0.2, 0.032},
};

// -- old medical insurance policy (106)
constexpr Paper kMedicalOldPaper{{233, 239, 247}, {135, 155, 195}, {40, 50, 95}, {30, 50, 120}};
// Place::Below prints at 0.45 of the value's size, but at least 5 points, centred between the
// slot's ends whatever the value's alignment. For a value of 14 at a unit of 1 that is 6.3 points
// with the baseline 8.3 lower, clear of the underline at 2.24. The brackets are part of the text.
constexpr Caption kMedicalOldCaptions[] = {
    {"company.name", "(наименование страховой медицинской организации)", Place::Below},
    {"serial", "Серия"},
    {"person.lastName", "Фамилия"},
    {"person.firstAndMiddleNameRu", "(имя, отчество)", Place::Below},
    {"person.birthDate", "(дата рождения)", Place::Below},
    {"person.livePlace", "(место жительства)", Place::Below},
    {"contract.date.day", "Договор от", Place::Above},
    {"contract.number", "№"},
    {"period.begin.day", "с"},
    {"period.end.day", "по"},
};
// Three dates each have their own pair of quotes. Pairs are matched by value, so a closing quote
// that steps back in one date leaves the opening quotes of the others where they are.
constexpr Mark kMedicalOldMarks[] = {
    {"number", "№", Side::Before},
    {"contract.date.day", "«", Side::Before},
    closingQuote("contract.date.day"),
    {"contract.date.year", "г."},
    {"period.begin.day", "«", Side::Before},
    closingQuote("period.begin.day"),
    {"period.begin.year", "г."},
    {"period.end.day", "«", Side::Before},
    closingQuote("period.end.day"),
    {"period.end.year", "г."},
};
constexpr Heading kMedicalOldHeadings[] = {
    {"СТРАХОВОЙ МЕДИЦИНСКИЙ ПОЛИС", 0.5, 0.2, 0.045},
    {"обязательного медицинского страхования", 0.5, 0.26, 0.035, Face::Regular, true, true},
};

// -- paper medical insurance policy (107)
constexpr Paper kMedicalPaperPaper{{236, 242, 250}, {135, 165, 212}, {40, 60, 110}, {20, 60, 140}};
constexpr Caption kMedicalPaperCaptions[] = {
    {"number", "№"},
    {"person.lastName", "Фамилия"},
    {"person.firstName", "Имя"},
    {"person.middleName", "Отчество"},
    {"person.birthDate", "Дата рождения", Place::Above},
    {"dates.expiration", "Срок действия до", Place::Above},
};
// "Бланк №" is placed by page fractions and not tied to a slot. If the number it introduces moves
// in the page's table, this line has to be moved by hand.
constexpr Heading kMedicalPaperHeadings[] = {
    {"ПОЛИС", 0.5, 0.13, 0.075},
    {"обязательного медицинского страхования", 0.5, 0.19, 0.036, Face::Regular, true, true},
    {"Бланк №", 0.5, 0.928, 0.03, Face::Regular, true, true},
};

// -- medical insurance card (108), front and back
constexpr Paper kMedicalCardPaper{{241, 245, 252}, {125, 155, 212}, {30, 50, 100}, {20, 60, 150}};
constexpr Caption kMedicalCard1Captions[] = {
    {"numberWithMask", "Номер полиса", Place::Above},
    {"pin", "PIN"},
    {"puk", "PUK"},
};
constexpr Heading kMedicalCard1Headings[] = {
    {"ПОЛИС ОМС", 0.5, 0.22, 0.085},
    {"обязательного медицинского страхования", 0.5, 0.32, 0.038, Face::Regular, true, true},
};
// The caption for the whole name hangs on the surname alone; the other parts of the name get none,
// so the text isn't repeated.
constexpr Caption kMedicalCard2Captions[] = {
    {"company.phone", "Телефон"},
    {"person.lastName", "Фамилия, имя, отчество", Place::Above},
    {"person.birthDate", "Дата рождения", Place::Above},
    {"expirationShort", "Действителен до", Place::Above},
    {"letterHeadNumberWithMask", "Бланк №", Place::Above},
};

// -- taxpayer-number certificate (103)
constexpr Paper kInnPaper{{246, 243, 231}, {195, 175, 125}, {85, 72, 40}, {120, 90, 30}};
// A value may appear more than once, since each caption is placed on its own: the full name has
// one above and one below. The boxed number's caption is raised further than usual; for a value of
// 20 at a unit of 1 it stands 19 + 2 = 21 above the baseline instead of 15.6 + 1.5 = 17.1.
constexpr Caption kInnCaptions[] = {
    {"person.fullNameRu", "Физическое лицо", Place::Above},
    {"person.fullNameRu", "(фамилия, имя, отчество)", Place::Below},
    {"innWithMask", "ИНН", Place::Above},
    {"deliveredBy", "(наименование налогового органа)", Place::Below},
    {"dates.delivery.day", "Дата выдачи"},
    {"serial", "Серия"},
};
constexpr Mark kInnMarks[] = {
    {"dates.delivery.day", "«", Side::Before},
    closingQuote("dates.delivery.day"),
    {"dates.delivery.year", "г."},
    {"number", "№", Side::Before},
};
// One slot holds the whole number, so this draws a single box around it, not one per digit.
constexpr V kInnBoxes[] = {"innWithMask"};
constexpr Heading kInnHeadings[] = {
    {"СВИДЕТЕЛЬСТВО", 0.5, 0.15, 0.065},
    {"о постановке на учёт физического лица", 0.5, 0.205, 0.034, Face::Regular, true, true},
    {"в налоговом органе", 0.5, 0.245, 0.034, Face::Regular, true, true},
};

// -- birth certificate (100)
constexpr Paper kBirthPaper{{240, 246, 236}, {150, 192, 140}, {50, 80, 45}, {60, 110, 60}};
// The captions and the marks after the act's date make one running sentence with the values, so a
// change of wording here has to be read together with kActDateMarks.
constexpr Caption kBirthCaptions[] = {
    {"person.lastName", "Фамилия"},
    {"person.firstAndMiddleNameRu", "(имя, отчество)", Place::Below},
    {"person.birthDate", "родился(лась)"},
    {"person.birthPlace", "место рождения"},
    {"act.date.year", "о чём"},
    {"act.recordNumber", "составлена запись акта о рождении №"},
    {"father.fullNameRu", "Отец"},
    {"father.citizenship", "(гражданство)", Place::Below},
    {"mother.fullNameRu", "Мать"},
    {"mother.citizenship", "(гражданство)", Place::Below},
    {"registrationPlace", "Место государственной регистрации"},
    {"dates.delivery.day", "Дата выдачи"},
};
// Shared by the birth and marriage certificates (100 and 112), so an edit changes both. Both page
// tables have to use these value names for the marks to show; a mark whose slot is missing is
// skipped without an error.
constexpr Mark kActDateMarks[] = {
    {"act.date.year", "года"},          {"act.date.month", "месяца"},
    {"act.date.day", "числа"},          {"dates.delivery.day", "«", Side::Before},
    closingQuote("dates.delivery.day"), {"dates.delivery.year", "г."},
};
constexpr Heading kBirthHeadings[] = {{"СВИДЕТЕЛЬСТВО О РОЖДЕНИИ", 0.5, 0.118, 0.045}};

// -- marriage certificate (112)
constexpr Paper kMarriagePaper{{247, 240, 230}, {212, 172, 132}, {92, 60, 30}, {150, 90, 40}};
constexpr Caption kMarriageCaptions[] = {
    {"husband.lastName", "Гражданин"},
    {"husband.firstAndMiddleNameRu", "(имя, отчество)", Place::Below},
    {"husband.birthDate", "дата рождения"},
    {"husband.birthPlace", "место рождения"},
    {"wife.lastName", "и гражданка"},
    {"wife.firstAndMiddleNameRu", "(имя, отчество)", Place::Below},
    {"wife.birthDate", "дата рождения"},
    {"wife.birthPlace", "место рождения"},
    {"marriageDate", "заключили брак"},
    {"act.date.year", "о чём"},
    {"act.recordNumber", "запись акта о заключении брака №"},
    {"registrationPlace", "Место государственной регистрации"},
    {"dates.delivery.day", "Дата выдачи"},
};
constexpr Heading kMarriageHeadings[] = {{"СВИДЕТЕЛЬСТВО О ЗАКЛЮЧЕНИИ БРАКА", 0.5, 0.1, 0.04}};

// -- diploma (113): no award lines, the page writes them
constexpr Paper kDiplomaPaper{{245, 241, 231}, {195, 175, 135}, {62, 50, 30}, {128, 44, 33}};
constexpr Caption kDiplomaCaptions[] = {
    {"registrationNumber", "Регистрационный номер", Place::Above},
    {"dates.delivery", "Дата выдачи", Place::Above},
    {"stateCertificationBoardDate", "Решением Государственной аттестационной комиссии от", Place::Above},
};
constexpr Heading kDiplomaHeadings[] = {{"ДИПЛОМ", 0.5, 0.4, 0.055}};

// -- Ukrainian passport (200): a bare booklet page
constexpr Paper kUkPassportPaper{{238, 244, 240}, {140, 182, 170}, {40, 70, 60}, {40, 80, 70}};

// -- Ukrainian pension certificate (202)
constexpr Paper kUkPensionPaper{{240, 242, 249}, {150, 160, 205}, {40, 50, 92}, {40, 60, 130}};
// Here "№" is a caption, not a mark, so unlike a mark it may move above its slot when the left has
// no room.
constexpr Caption kUkPensionCaptions[] = {
    {"serial", "Серія"},
    {"number", "№"},
    {"certificateNumber", "Посвідчення №"},
    {"person.lastName", "Прізвище"},
    {"person.firstName", "Ім'я"},
    {"person.middleName", "По батькові"},
    {"person.birthDateAndPlace", "Дата і місце народження"},
    {"dates.delivery", "Дата видачі"},
    {"deliveredBy", "Ким видано"},
    {"service.number1", "Обліковий номер", Place::Above},
};
constexpr Heading kUkPensionHeadings[] = {{"ПЕНСІЙНЕ ПОСВІДЧЕННЯ", 0.5, 0.2, 0.045}};

// -- Ukrainian identification-number reference (203)
constexpr Paper kUkReferencePaper{{250, 246, 236}, {192, 180, 140}, {72, 60, 40}, {82, 60, 30}};
// The 1 after Place::Below is the row, counted from 0: the note goes under the second of the two
// deliveredBy lines. With row 0 it would be printed where the second line stands.
constexpr Caption kUkReferenceCaptions[] = {
    {"deliveredBy", "(найменування органу державної податкової служби)", Place::Below, 1},
    {"person.lastName", "Прізвище"},
    {"person.firstAndMiddleNameRu", "Ім'я, по батькові"},
    {"number", "Реєстраційний номер"},
    {"dates.entry", "Дата внесення до ДРФО"},
    {"dates.delivery", "Дата видачі"},
    {"numberNWithMask", "Номер", Place::Above},
};
constexpr Heading kUkReferenceHeadings[] = {{"ДОВІДКА", 0.5, 0.12, 0.045}};
// Its two lines stand closer than a line's height: no rules under them.
constexpr V kUkReferenceBare[] = {"deliveredBy"};

// -- Ukrainian driving licence (204)
constexpr Paper kUkLicencePaper{{243, 238, 247}, {182, 152, 202}, {62, 40, 82}, {80, 50, 120}};
constexpr Caption kUkLicence1Captions[] = {
    {"person.lastName", "1."}, {"person.firstName", "2."},  {"person.birthDate", "3."},
    {"dates.delivery", "4a."}, {"dates.expiration", "4b."}, {"deliveredBy", "4c."},
    {"serialAndNumber", "5."}, {"categories", "9."},        {"notes", "12."},
};
constexpr Heading kUkLicence1Headings[] = {{"ПОСВІДЧЕННЯ ВОДІЯ", 0.55, 0.1, 0.045}};
// The grid's column numbers and category names are drawn by paintUkCategoryRows, so they have no
// captions here.
constexpr Caption kUkLicence2Captions[] = {{"restrictions", "Обмеження:"}};

// Page names must match the page tables' and be unique, as the first match wins. Designated
// initialisers must follow Form's member order; fields left out keep its defaults, such as
// underlines, a border and no emblem. The spans don't own their items, so they must point to
// arrays that last as long as this one. A blank form stops after the paper, and captions given to
// it would not be drawn. Page 104's borderTop of 34 becomes 40.8 on a page 1.2 times as wide;
// slots ending above 44.4 there don't narrow the border.
constexpr Form kForms[] = {
    {.page = "110/1",
     .paper = kPassportPaper,
     .captions = kPassport1Captions,
     .headings = kPassport1Headings,
     .emblem = {0.13, 0.5, 0.055},
     .fold = 0.455},
    {.page = "110/2", .paper = kPassportPaper, .blank = true},
    {.page = "102",
     .paper = kForeignPaper,
     .lines = Lines::None,
     .captions = kForeignCaptions,
     .headings = kForeignHeadings,
     .emblem = {0.11, 0.11, 0.06}},
    {.page = "101",
     .paper = kLicencePaper,
     .lines = Lines::None,
     .captions = kLicenceCaptions,
     .marks = kLicenceMarks,
     .headings = kLicenceHeadings,
     .tintSpacing = 4.5},
    {.page = "114/1",
     .paper = kCardLicencePaper,
     .lines = Lines::None,
     .captions = kCardLicence1Captions,
     .headings = kCardLicence1Headings,
     .emblem = {0.17, 0.8, 0.08}},
    {.page = "114/2", .paper = kCardLicencePaper, .lines = Lines::None, .extra = Extra::RuCategoryTable},
    {.page = "109/1",
     .paper = kMilitaryPaper,
     .captions = kMilitary1Captions,
     .marks = kMilitary1Marks,
     .headings = kMilitary1Headings,
     .emblem = {0.5, 0.06, 0.045}},
    {.page = "109/2", .paper = kMilitaryPaper, .captions = kMilitary2Captions, .marks = kMilitary2Marks},
    {.page = "111/1",
     .paper = kVehiclePaper,
     .captions = kVehicle1Captions,
     .headings = kVehicle1Headings,
     .emblem = {0.5, 0.05, 0.04}},
    {.page = "111/2", .paper = kVehiclePaper, .captions = kVehicle2Captions, .marks = kVehicle2Marks},
    {.page = "104",
     .paper = kInsurancePaper,
     .captions = kInsuranceCaptions,
     .marks = kInsuranceMarks,
     .headings = kInsuranceHeadings,
     .boxed = kInsuranceBoxes,
     .borderTop = 34},
    {.page = "105",
     .paper = kPensionPaper,
     .captions = kPensionCaptions,
     .marks = kPensionMarks,
     .headings = kPensionHeadings,
     .boxed = kPensionBoxes},
    {.page = "106",
     .paper = kMedicalOldPaper,
     .captions = kMedicalOldCaptions,
     .marks = kMedicalOldMarks,
     .headings = kMedicalOldHeadings,
     .tintSpacing = 2.2},
    {.page = "107",
     .paper = kMedicalPaperPaper,
     .captions = kMedicalPaperCaptions,
     .headings = kMedicalPaperHeadings,
     .emblem = {0.5, 0.73, 0.09}},
    {.page = "108/1",
     .paper = kMedicalCardPaper,
     .lines = Lines::None,
     .captions = kMedicalCard1Captions,
     .headings = kMedicalCard1Headings,
     .tintSpacing = 7},
    {.page = "108/2",
     .paper = kMedicalCardPaper,
     .lines = Lines::None,
     .captions = kMedicalCard2Captions,
     .tintSpacing = 7},
    {.page = "103",
     .paper = kInnPaper,
     .captions = kInnCaptions,
     .marks = kInnMarks,
     .headings = kInnHeadings,
     .boxed = kInnBoxes,
     .emblem = {0.5, 0.06, 0.045}},
    {.page = "100",
     .paper = kBirthPaper,
     .captions = kBirthCaptions,
     .marks = kActDateMarks,
     .headings = kBirthHeadings,
     .emblem = {0.5, 0.05, 0.04},
     .tintSpacing = 1.4},
    {.page = "112",
     .paper = kMarriagePaper,
     .captions = kMarriageCaptions,
     .marks = kActDateMarks,
     .headings = kMarriageHeadings,
     .emblem = {0.5, 0.045, 0.035}},
    {.page = "113",
     .paper = kDiplomaPaper,
     .lines = Lines::None,
     .captions = kDiplomaCaptions,
     .headings = kDiplomaHeadings,
     .emblem = {0.5, 0.11, 0.035}},
    {.page = "200/1", .paper = kUkPassportPaper, .blank = true},
    {.page = "202",
     .paper = kUkPensionPaper,
     .captions = kUkPensionCaptions,
     .headings = kUkPensionHeadings,
     .emblem = {0.83, 0.4, 0.07}},
    {.page = "203",
     .paper = kUkReferencePaper,
     .captions = kUkReferenceCaptions,
     .headings = kUkReferenceHeadings,
     .bare = kUkReferenceBare,
     .emblem = {0.85, 0.85, 0.06},
     .tintSpacing = 1.3},
    {.page = "204/1",
     .paper = kUkLicencePaper,
     .lines = Lines::None,
     .captions = kUkLicence1Captions,
     .headings = kUkLicence1Headings,
     .emblem = {0.12, 0.1, 0.05}},
    {.page = "204/2",
     .paper = kUkLicencePaper,
     .lines = Lines::None,
     .captions = kUkLicence2Captions,
     .extra = Extra::UkCategoryRows},
};

} // namespace

// Needs the full name, page suffix included: "110/1" is found, "110" gives null, so callers must
// check. The result points into the constant table; it stays valid for the whole run and must not
// be freed.
const Form* formFor(std::string_view page) {
    // The loop variable has to stay a reference: its address is returned, and the address of a
    // copy would dangle once the loop ended.
    for (const auto& form : kForms)
        if (form.page == page)
            return &form;
    return nullptr;
}

} // namespace packages
