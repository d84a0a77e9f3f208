/*
 * Fixes the texts the stored form relies on: the dictionary keys, the uids of the two built-in
 * refs, the date pattern and the error for an absent value. The constants are views of string
 * literals, which last for the whole program, so copies of them never dangle. Lookups compare the
 * whole key text, and checkAttribute turns an absent or null entry into an error naming the key.
 * The key constants and kAllKeys are separate lists that need to agree. kDateFormat only names the
 * pattern: PSerializer's conversion spells it out itself, so changing the constant alone changes
 * nothing PSerializer writes.
 */
#pragma once

#include "model/store/PRef.h"
#include "platform/core/Result.h"

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace model {

// The keys of every stored dictionary. Each constant's text is the key itself; classes read and
// write their fields only through these.
namespace PKey {
// NOLINTBEGIN(readability-identifier-naming)
inline constexpr std::string_view A{"A"};
// The quoted text is part of the stored form: under a changed text, valueForKey finds nothing in a
// dictionary written with "account", and the field reads as missing. Renaming just the constant
// leaves stored data readable.
inline constexpr std::string_view account{"account"};
inline constexpr std::string_view act{"act"};
inline constexpr std::string_view address{"address"};
inline constexpr std::string_view agent{"agent"};
inline constexpr std::string_view annotation{"annotation"};
inline constexpr std::string_view apartment{"apartment"};
inline constexpr std::string_view awardedBy{"awardedBy"};
// Case matters in a lookup: a dictionary holding "b" has no entry for this key.
inline constexpr std::string_view B{"B"};
inline constexpr std::string_view bank{"bank"};
// begin, end and rank are also names in std. Written as PKey::begin they stay apart from those,
// whereas using-directives for both namespaces could make the bare name ambiguous.
inline constexpr std::string_view begin{"begin"};
inline constexpr std::string_view bik{"bik"};
inline constexpr std::string_view birthDate{"birthDate"};
inline constexpr std::string_view birthPlace{"birthPlace"};
// A key of its own beside birthPlace: finding one says nothing about the other, and valueForKey
// does not fall back from one to the other. The same holds for the other pairs that differ by a
// final En.
inline constexpr std::string_view birthPlaceEn{"birthPlaceEn"};
inline constexpr std::string_view body{"body"};
inline constexpr std::string_view building{"building"};
inline constexpr std::string_view C{"C"};
inline constexpr std::string_view capacity{"capacity"};
inline constexpr std::string_view category{"category"};
// Stands after category although "categories" sorts before "category" ('i' comes before 'y').
// kAllKeys repeats this order, so a search that expects sorted keys would not work on it.
inline constexpr std::string_view categories{"categories"};
inline constexpr std::string_view categoryCode{"categoryCode"};
inline constexpr std::string_view certificateNumber{"certificateNumber"};
inline constexpr std::string_view chassis{"chassis"};
inline constexpr std::string_view citizenshipCountryCode{"citizenshipCountryCode"};
inline constexpr std::string_view code{"code"};
inline constexpr std::string_view color{"color"};
inline constexpr std::string_view colorCode{"colorCode"};
inline constexpr std::string_view commissariat{"commissariat"};
inline constexpr std::string_view company{"company"};
inline constexpr std::string_view contract{"contract"};
inline constexpr std::string_view corpus{"corpus"};
inline constexpr std::string_view correspondentAccount{"correspondentAccount"};
inline constexpr std::string_view cost{"cost"};
inline constexpr std::string_view cumLaude{"cumLaude"};
inline constexpr std::string_view cvc{"cvc"};
inline constexpr std::string_view D{"D"};
inline constexpr std::string_view date{"date"};
// One letter away from date, and both constants exist, so a mix-up compiles and shows only at run
// time, as a value that is not found. The pairs category and categories, and phone and phones,
// carry the same risk.
inline constexpr std::string_view dates{"dates"};
inline constexpr std::string_view degree{"degree"};
inline constexpr std::string_view deliveredBy{"deliveredBy"};
inline constexpr std::string_view deliveredByEn{"deliveredByEn"};
inline constexpr std::string_view delivery{"delivery"};
inline constexpr std::string_view department{"department"};
inline constexpr std::string_view discipline{"discipline"};
inline constexpr std::string_view district{"district"};
inline constexpr std::string_view documents{"documents"};
inline constexpr std::string_view E{"E"};
inline constexpr std::string_view educationalInstitution{"educationalInstitution"};
inline constexpr std::string_view end{"end"};
inline constexpr std::string_view engine{"engine"};
inline constexpr std::string_view entry{"entry"};
inline constexpr std::string_view expiration{"expiration"};
inline constexpr std::string_view father{"father"};
inline constexpr std::string_view firstName{"firstName"};
inline constexpr std::string_view firstNameEn{"firstNameEn"};
inline constexpr std::string_view folders{"folders"};
inline constexpr std::string_view groupCode{"groupCode"};
inline constexpr std::string_view husband{"husband"};
inline constexpr std::string_view image{"image"};
inline constexpr std::string_view inn{"inn"};
inline constexpr std::string_view internetBank{"internetBank"};
inline constexpr std::string_view kpp{"kpp"};
inline constexpr std::string_view lastName{"lastName"};
inline constexpr std::string_view lastNameEn{"lastNameEn"};
inline constexpr std::string_view letterHeadNumber{"letterHeadNumber"};
inline constexpr std::string_view livePlace{"livePlace"};
inline constexpr std::string_view livePlaceEn{"livePlaceEn"};
inline constexpr std::string_view login{"login"};
inline constexpr std::string_view makeAndModel{"makeAndModel"};
inline constexpr std::string_view marriageDate{"marriageDate"};
inline constexpr std::string_view mfo{"mfo"};
inline constexpr std::string_view middleName{"middleName"};
inline constexpr std::string_view middleNameEn{"middleNameEn"};
inline constexpr std::string_view model{"model"};
inline constexpr std::string_view month{"month"};
inline constexpr std::string_view mother{"mother"};
inline constexpr std::string_view name{"name"};
inline constexpr std::string_view notes{"notes"};
inline constexpr std::string_view number{"number"};
// number, number1 and number2 are three independent keys: for {"number": "5"}, valueForKey answers
// null when asked for number1.
inline constexpr std::string_view number1{"number1"};
inline constexpr std::string_view number2{"number2"};
inline constexpr std::string_view order{"order"};
inline constexpr std::string_view passport{"passport"};
inline constexpr std::string_view password{"password"};
inline constexpr std::string_view passwordGuardInterval{"passwordGuardInterval"};
inline constexpr std::string_view passwordHash{"passwordHash"};
inline constexpr std::string_view passwordHint{"passwordHint"};
inline constexpr std::string_view passwordType{"passwordType"};
inline constexpr std::string_view paymentSystemCode{"paymentSystemCode"};
inline constexpr std::string_view period{"period"};
inline constexpr std::string_view person{"person"};
inline constexpr std::string_view phone{"phone"};
inline constexpr std::string_view phones{"phones"};
inline constexpr std::string_view photo{"photo"};
// A text, unlike the enumerator PPassword::pin, whose value is 1; the two share a name but not a
// type.
inline constexpr std::string_view pin{"pin"};
inline constexpr std::string_view point{"point"};
inline constexpr std::string_view power{"power"};
inline constexpr std::string_view puk{"puk"};
inline constexpr std::string_view qualification{"qualification"};
inline constexpr std::string_view rank{"rank"};
inline constexpr std::string_view recordNumber{"recordNumber"};
inline constexpr std::string_view region{"region"};
// Also the beginning of registrationNumber and registrationPlace. Lookups match the full text, so
// those longer keys never answer for this one.
inline constexpr std::string_view registration{"registration"};
inline constexpr std::string_view registrationNumber{"registrationNumber"};
inline constexpr std::string_view registrationPlace{"registrationPlace"};
inline constexpr std::string_view reserve{"reserve"};
inline constexpr std::string_view residence{"residence"};
inline constexpr std::string_view restrictions{"restrictions"};
inline constexpr std::string_view scans{"scans"};
inline constexpr std::string_view secretWord{"secretWord"};
inline constexpr std::string_view selfDestructionEnabled{"selfDestructionEnabled"};
inline constexpr std::string_view serial{"serial"};
inline constexpr std::string_view serialAndNumber{"serialAndNumber"};
inline constexpr std::string_view service{"service"};
inline constexpr std::string_view settings{"settings"};
inline constexpr std::string_view sign{"sign"};
inline constexpr std::string_view staff{"staff"};
inline constexpr std::string_view stateCertificationBoardDate{"stateCertificationBoardDate"};
inline constexpr std::string_view street{"street"};
inline constexpr std::string_view suitabilityCode{"suitabilityCode"};
inline constexpr std::string_view town{"town"};
inline constexpr std::string_view type{"type"};
// The one key PRef reads and writes. PRef::initWithDictionary refuses a dictionary whose entry
// here is missing, "" or not a string, so changing this text would make refs stored earlier
// unreadable.
inline constexpr std::string_view uid{"uid"};
inline constexpr std::string_view url{"url"};
inline constexpr std::string_view validThru{"validThru"};
inline constexpr std::string_view vehicle{"vehicle"};
inline constexpr std::string_view vin{"vin"};
inline constexpr std::string_view vus{"vus"};
inline constexpr std::string_view wife{"wife"};
// month and year are type names in std::chrono too, so the PKey:: prefix matters in code that
// opens that namespace. A constant added to this table has to be added to kAllKeys as well:
// nothing ties the two together, and one left out there still compiles.
inline constexpr std::string_view year{"year"};
// NOLINTEND(readability-identifier-naming)
} // namespace PKey

// The store protocol: the fixed refs, the key table and the missing-attribute error.
class PProtocol final {
public:
    // There are only static members, so an object would have no use; the deleted constructor makes
    // declaring one a compile error.
    PProtocol() = delete;

    // Errors from missingAttributeError share this domain and code 0, so which key was missing can
    // be told only from the message text.
    static constexpr std::string_view kErrorDomain{"PProtocolErrorDomain"};
    // Stored dates are the text of their GMT day in this form.
    static constexpr std::string_view kDateFormat{"dd.MM.yyyy"};
    // Being fixed, this uid lets userRef() name the user without looking anything up. Changing it
    // would leave refs stored with the present text unequal to userRef(). It has no letters, so it
    // reads the same in upper and lower case.
    static constexpr std::string_view kUserUid{"00000000-0000-0000-0000-000000000000"};
    // Has to stay different from kUserUid: PRef compares by uid text alone, so equal texts would
    // make the user and the default folder the same reference.
    static constexpr std::string_view kDefaultFolderUid{"11111111-1111-1111-1111-111111111111"};

    // The account's single user and the default folder made with the account.
    static PRef userRef() { return PRef(std::string(kUserUid)); }
    // Builds a new PRef on each call. Equality and std::hash both go by the uid text, so refs from
    // separate calls are interchangeable, for example as keys of an unordered container.
    static PRef defaultFolderRef() { return PRef(std::string(kDefaultFolderUid)); }

    // Success when the dictionary holds a value for the key; else the missing-attribute error.
    static core::Status checkAttribute(std::string_view key, const nlohmann::json& dictionary);
    // "Attribute missing [key]", code 0 of kErrorDomain.
    static core::Error missingAttributeError(std::string_view key);

    // The constants of PKey in the order of their declaration, 131 of them. Adding a key means
    // raising the size too: one entry too many does not compile, but a size too large does, and
    // fills the rest with empty views. With 132 and the present entries, the last element would be
    // "", which is no key.
    static constexpr std::array<std::string_view, 131> kAllKeys{
        PKey::A,
        PKey::account,
        PKey::act,
        PKey::address,
        PKey::agent,
        PKey::annotation,
        PKey::apartment,
        PKey::awardedBy,
        PKey::B,
        PKey::bank,
        PKey::begin,
        PKey::bik,
        PKey::birthDate,
        PKey::birthPlace,
        PKey::birthPlaceEn,
        PKey::body,
        PKey::building,
        PKey::C,
        PKey::capacity,
        PKey::category,
        PKey::categories,
        PKey::categoryCode,
        PKey::certificateNumber,
        PKey::chassis,
        PKey::citizenshipCountryCode,
        PKey::code,
        PKey::color,
        PKey::colorCode,
        PKey::commissariat,
        PKey::company,
        PKey::contract,
        PKey::corpus,
        PKey::correspondentAccount,
        PKey::cost,
        PKey::cumLaude,
        PKey::cvc,
        PKey::D,
        PKey::date,
        PKey::dates,
        PKey::degree,
        PKey::deliveredBy,
        PKey::deliveredByEn,
        PKey::delivery,
        PKey::department,
        PKey::discipline,
        PKey::district,
        PKey::documents,
        PKey::E,
        PKey::educationalInstitution,
        PKey::end,
        PKey::engine,
        PKey::entry,
        PKey::expiration,
        PKey::father,
        PKey::firstName,
        PKey::firstNameEn,
        PKey::folders,
        PKey::groupCode,
        PKey::husband,
        PKey::image,
        PKey::inn,
        PKey::internetBank,
        PKey::kpp,
        PKey::lastName,
        PKey::lastNameEn,
        PKey::letterHeadNumber,
        PKey::livePlace,
        PKey::livePlaceEn,
        PKey::login,
        PKey::makeAndModel,
        PKey::marriageDate,
        PKey::mfo,
        PKey::middleName,
        PKey::middleNameEn,
        PKey::model,
        PKey::month,
        PKey::mother,
        PKey::name,
        PKey::notes,
        PKey::number,
        PKey::number1,
        PKey::number2,
        PKey::order,
        PKey::passport,
        PKey::password,
        PKey::passwordGuardInterval,
        PKey::passwordHash,
        PKey::passwordHint,
        PKey::passwordType,
        PKey::paymentSystemCode,
        PKey::period,
        PKey::person,
        PKey::phone,
        PKey::phones,
        PKey::photo,
        PKey::pin,
        PKey::point,
        PKey::power,
        PKey::puk,
        PKey::qualification,
        PKey::rank,
        PKey::recordNumber,
        PKey::region,
        PKey::registration,
        PKey::registrationNumber,
        PKey::registrationPlace,
        PKey::reserve,
        PKey::residence,
        PKey::restrictions,
        PKey::scans,
        PKey::secretWord,
        PKey::selfDestructionEnabled,
        PKey::serial,
        PKey::serialAndNumber,
        PKey::service,
        PKey::settings,
        PKey::sign,
        PKey::staff,
        PKey::stateCertificationBoardDate,
        PKey::street,
        PKey::suitabilityCode,
        PKey::town,
        PKey::type,
        PKey::uid,
        PKey::url,
        PKey::validThru,
        PKey::vehicle,
        PKey::vin,
        PKey::vus,
        PKey::wife,
        PKey::year,
    };
};

} // namespace model
