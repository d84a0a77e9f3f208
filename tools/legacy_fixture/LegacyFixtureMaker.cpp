/*
 * Writes a set of test data in the old storage format and returns a JSON manifest of what went
 * into it. StoreWriter first makes rows in memory and then writes them to SQLite, choosing a
 * transformer class or plain storage for each value; ScansWriter adds scan folders named after the
 * rows' timestamps. LegacyFixtureMaker::write runs these in order, checks that the expected
 * transformer classes were used, and adds iCloud stores if asked. The writers draw from a shared
 * seeded generator, so changing the order of the draws changes the data.
 */
#include "tools/legacy_fixture/LegacyFixtureMaker.h"

#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/KeyedArchive.h"
#include "legacy/core/LegacyCipher.h"
#include "legacy/core/LegacyEntities.h"
#include "legacy/core/LegacyValue.h"
#include "legacy/core/PropertyList.h"
#include "legacy/core/TokenFolderMap.h"
#include "platform/core/Uuid.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/services/CloudContainer.h"
#include "tools/legacy_fixture/TransformerCatalog.h"

#include <algorithm>
#include <cairo.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sqlite3.h>

namespace legacy_fixture {
namespace {

using json = nlohmann::json;
using legacy::AttributeInfo;
using legacy::AttributeKind;
using legacy::EntityInfo;
using legacy::LegacyEntities;
using legacy::LegacyImage;
using legacy::LegacyValue;

// Seconds between the Unix epoch and the start of 2001, where Core Data's dates begin. A date at
// 978393600 since 1970 is stored as 86400.
constexpr double kEpoch2001 = 978307200.0;
constexpr const char* kPlain = "plain";
// Has to match the number of names in the last loop of makeRows, the rows that are inserted after
// the checkpoint.
constexpr std::size_t kWriteAheadRows = 3;

core::Error fixtureError(std::string message) {
    return core::Error("LegacyFixtureErrorDomain", 1, std::move(message));
}

std::string hex(core::ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : bytes) {
        // High half first: 0x3f becomes "3f".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The hash covers the encoded bytes and not the pixels, so a reader matches it only by getting
// back exactly the same file data.
json imageManifest(const LegacyImage& image) {
    return {{"sha256", hex(legacy::LegacyCipher::sha256(image.data))},
            {"format", image.isJpeg() ? "jpeg" : "png"},
            {"length", image.data.size()}};
}

// The key names the type, so a date and a number can't be confused in the manifest. Dates are
// given from 1970 here, although plain date columns count from 2001. The last branch expects an
// image, and std::get throws on anything else.
json valueManifest(const LegacyValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return {{"text", *text}};
    if (const auto* date = std::get_if<core::Date>(&value))
        return {{"date", date->secondsSince1970()}};
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return {{"number", *number}};
    return {{"image", imageManifest(std::get<LegacyImage>(value))}};
}

// Changes a to z alone and doesn't depend on the locale: "birthDate" becomes "BIRTHDATE", while
// other bytes pass through.
std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

class Random final {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}
    // Both ends are included.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(m_engine);
    }
    // The list must not be empty, because the range would then be 0 to -1.
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    // The engine's sequence is fixed by the C++ standard, but the way a distribution maps it to a
    // range is not. The same seed can therefore give other data with another standard library.
    std::mt19937_64 m_engine;
};

// A single-colour picture of 4 to 12 units a side, which keeps the encrypted columns and ordinary
// scans small.
core::Result<LegacyImage> picture(Random& random, bool png) {
    const auto image = gfx::Image::solid(
        gfx::Color::rgb(random.between(0, 255) / 255.0, random.between(0, 255) / 255.0,
                        random.between(0, 255) / 255.0),
        {static_cast<double>(random.between(4, 12)), static_cast<double>(random.between(4, 12))});
    auto bytes = png ? image->encodePng() : image->encodeJpeg(60);
    if (!bytes)
        return bytes.error();
    return LegacyImage{std::move(*bytes)};
}

// Grain over every channel of every pixel, as a phone camera's sensor leaves it: what makes its
// photographs large (a full-size one about 5 MB at the quality such a camera stores).
void addSensorNoise(gfx::Image& image, std::uint64_t seed) {
    cairo_surface_t* surface = image.surface();
    // Cairo must finish pending drawing before the pixels are touched directly, and must be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The xorshift steps below would stay at zero for ever from a zero state; setting the lowest
    // bit rules that out.
    std::uint64_t state = seed | 1;
    for (int y = 0; y < height; ++y) {
        // Rows are stride bytes apart, which may be more than width * 4.
        unsigned char* pixel = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, pixel += 4) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // Three bytes of each pixel get grain and the fourth is left alone. Each takes its own
            // six bits of the state, starting at bits 0, 16 and 32.
            for (int c = 0; c < 3; ++c) {
                // Six bits give 0 to 63, so the grain runs from -32 to 31. The clamp stops a
                // bright byte from wrapping round: 250 + 31 ends at 255, not at 25.
                const int grain = static_cast<int>((state >> (16 * c)) & 0x3F) - 32;
                pixel[c] = static_cast<unsigned char>(std::clamp(pixel[c] + grain, 0, 255));
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

// A photographed page: a gradient of the page's size with a coloured band, as JPEG; with the
// camera's grain, stored as a camera stores it.
core::Result<LegacyImage> pagePicture(Random& random, int width, int height, bool cameraNoise) {
    auto image = gfx::Image::create(width, height);
    {
        // The inner block ends the drawing context before the noise and the encoder read the
        // pixels.
        gfx::Context context(*image);
        const double hue = random.between(0, 255) / 255.0;
        for (int y = 0; y < height; y += 8)
            context.fillRect({0, static_cast<double>(y), static_cast<double>(width), 8},
                             gfx::Color::rgb(0.95 - 0.3 * y / height, 0.9, 0.85 * hue + 0.1));
    }
    if (cameraNoise)
        addSensorNoise(*image, static_cast<std::uint64_t>(random.between(1, 1LL << 62)));
    // The high quality goes with the grain, since stronger compression would smooth much of it
    // away.
    auto bytes = image->encodeJpeg(cameraNoise ? 95 : 60);
    if (!bytes)
        return bytes.error();
    return LegacyImage{std::move(*bytes)};
}

// The transformer classes an attribute of the entity may use: the entity's own first, then the
// general ones, then a plain column.
std::vector<std::string> encodersFor(const EntityInfo& entity, AttributeKind kind) {
    // The callers take turns through this list by index, so its order and length decide which
    // class a value gets.
    std::vector<std::string> generic;
    std::string word;
    switch (kind) {
    case AttributeKind::text:
        word = "String";
        generic = {"StringEncryptionTransformer", "StringTransformer", kPlain};
        break;
    case AttributeKind::date:
        word = "Date";
        generic = {"DateEncryptionTransformer", "DateTransformer", kPlain};
        break;
    case AttributeKind::number:
        word = "LongLong";
        generic = {"LongLongEncryptionTransformer", "LongLongTransformer", kPlain};
        break;
    case AttributeKind::image:
        word = "Image";
        // No plain entry here: the plain branch of bind() can store text, dates and numbers but
        // not images.
        generic = {"JPGImageEncryptionTransformer", "ImageEncryptionTransformer", "ImageTransformer"};
        break;
    }
    std::vector<std::string> encoders;
    // The entity's own class is found by name, as in "Passport" + "Date" +
    // "EncryptionTransformer", and is added only if the catalogue has it. filledRow tells the two
    // cases apart by looking at the first entry.
    const std::string own = std::string(entity.name) + word + "EncryptionTransformer";
    if (TransformerCatalog::find(own))
        encoders.push_back(own);
    encoders.insert(encoders.end(), generic.begin(), generic.end());
    return encoders;
}

// One record before it is stored: the clear values together with the way each is to be encoded.
// The two maps must have the same keys, because insert() looks up the encoding of every value and
// throws when there is none.
struct Row {
    // Not owned; it points at the entity description, which has to outlive the row.
    const EntityInfo* entity{nullptr};
    std::int64_t primaryKey{0};
    // write() inserts such rows after the checkpoint, so they are found in the log and not in the
    // main file.
    bool inWriteAheadLog{false};
    std::map<std::string, LegacyValue> values;    // by attribute
    std::map<std::string, std::string> encodings; // by attribute: class name or "plain"
    // Set for the additional documents, which ScansWriter gives their own number of scans.
    bool extra{false};
};

// Makes rows and writes them into one store. A make function comes first, then write(), and
// usedClasses() has content only after that, because classes are noted while values are bound. The
// turn counters carry on between rows, so a separate store starts with a new writer.
class StoreWriter final {
public:
    StoreWriter(const LegacyFixtureMaker::Options& options, Random& random)
        : m_options(options), m_random(random) {
        // Column names depend only on the entities and the numbering, so they are settled before
        // there are any rows.
        numberColumns();
    }

    core::Result<std::vector<Row>> makeRows() {
        std::vector<Row> rows;
        const auto entities = LegacyEntities::entities();
        // Will hold 0 to n - 1 in mixed order, so sorting by position differs from sorting by
        // primary key.
        std::vector<std::int64_t> positions(entities.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            positions[i] = static_cast<std::int64_t>(i);
        // The shuffle has an engine of its own and takes no draws from m_random.
        std::shuffle(positions.begin(), positions.end(), std::mt19937_64(m_options.seed));
        for (std::size_t i = 0; i < entities.size(); ++i) {
            // Keys follow the vector: the row at index 0 gets 1, the next 2. This holds through
            // the whole function because each row is pushed before the next is made.
            auto row = filledRow(entities[i], static_cast<std::int64_t>(rows.size() + 1), positions[i],
                                 1300000000 + m_random.between(0, 200000000));
            if (!row)
                return row.error();
            rows.push_back(std::move(*row));
        }
        // A record with nothing set.
        rows.push_back(
            Row{LegacyEntities::find("BankCard"), static_cast<std::int64_t>(rows.size() + 1), false, {}, {}});
        // A negative timestamp, sharing its position with the first document.
        auto negative =
            filledRow(*LegacyEntities::find("Passport"), static_cast<std::int64_t>(rows.size() + 1),
                      positions[0], -31536000 - m_random.between(0, 1000));
        if (!negative)
            return negative.error();
        rows.push_back(std::move(*negative));
        // Further documents after every other position, in the main file.
        const std::int64_t firstExtraPosition = static_cast<std::int64_t>(rows.size()) + 100;
        // Entities are taken in turn, so with n of them document n starts again at the first.
        // Timestamps lie 1000 apart, which gives each document its own scan folder.
        for (std::size_t i = 0; i < m_options.extraDocuments; ++i) {
            const auto& entity = entities[i % entities.size()];
            auto row = filledRow(entity, static_cast<std::int64_t>(rows.size() + 1),
                                 firstExtraPosition + static_cast<std::int64_t>(i),
                                 1000000000 + static_cast<std::int64_t>(i) * 1000);
            if (!row)
                return row.error();
            row->extra = true;
            rows.push_back(std::move(*row));
        }
        // Rows only in the write-ahead log; the note among them is the empty text.
        m_emptyTextPending = true;
        // Notes has to be the first name that uses the pending empty text. valueFor clears the
        // flag when it fills that attribute, so later rows get ordinary words.
        for (const auto* name : {"Notes", "MilitaryID", "ForeignPassport"}) {
            auto row = filledRow(*LegacyEntities::find(name), static_cast<std::int64_t>(rows.size() + 1),
                                 static_cast<std::int64_t>(rows.size() + 20),
                                 1500000000 + m_random.between(0, 1000000));
            if (!row)
                return row.error();
            row->inWriteAheadLog = true;
            rows.push_back(std::move(*row));
        }
        return rows;
    }

    // The iCloud store of the current identity: copies of the first two documents under their
    // timestamps with other values (the local ones win the merge), and three documents of its own:
    // a passport sharing position 0 with a local one, a note without a position and a bank card.
    core::Result<std::vector<Row>> makeICloudRows(const std::vector<Row>& localRows) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < 2 && i < localRows.size(); ++i) {
            const auto& local = localRows[i];
            // The copy reuses the local timestamp, which is what ties the two records together;
            // its position is 50 or 51.
            auto row = filledRow(*local.entity, static_cast<std::int64_t>(rows.size() + 1),
                                 50 + static_cast<std::int64_t>(i),
                                 std::get<std::int64_t>(local.values.at("timestamp")));
            if (!row)
                return row.error();
            // Name and encoding are replaced together. Leaving the old encoding would make bind()
            // run the new text through a transformer.
            row->values["name"] = std::string("iCloud copy of ") + std::string(local.entity->name);
            row->encodings["name"] = kPlain;
            rows.push_back(std::move(*row));
        }
        const std::tuple<const char*, std::int64_t, std::optional<std::int64_t>> own[] = {
            {"Passport", 1700000001, 0}, {"Notes", 1700000002, std::nullopt}, {"BankCard", 1700000003, 7}};
        for (const auto& [entity, timestamp, position] : own) {
            // Without a position, 0 is filled in just to satisfy filledRow and is taken out again
            // below.
            auto row = filledRow(*LegacyEntities::find(entity), static_cast<std::int64_t>(rows.size() + 1),
                                 position.value_or(0), timestamp);
            if (!row)
                return row.error();
            if (!position) {
                // Erased from both maps, so insert() doesn't name the column and it stays NULL. A
                // stored 0 would sort differently.
                row->values.erase("position");
                row->encodings.erase("position");
            }
            row->values["name"] = std::string("iCloud ") + entity;
            row->encodings["name"] = kPlain;
            rows.push_back(std::move(*row));
        }
        return rows;
    }

    // Another identity's store: one note no conversion of this identity reads.
    core::Result<std::vector<Row>> makeOtherIdentityRows() {
        auto row = filledRow(*LegacyEntities::find("Notes"), 1, 0, 1800000000);
        if (!row)
            return row.error();
        row->values["name"] = std::string("Another iCloud account's note");
        row->encodings["name"] = kPlain;
        return std::vector<Row>{std::move(*row)};
    }

    // Creates the store in two stages: schema, entities and ordinary rows are checkpointed into
    // the main file, and then the marked rows are added to the log alone. The order of these steps
    // is what separates the two groups.
    core::Status write(const core::files::Path& file, const std::vector<Row>& rows) {
        sqlite3* opened = nullptr;
        if (sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // SQLite can return a handle even when opening fails, and that handle still has to be
            // closed.
            sqlite3_close_v2(opened);
            return fixtureError("cannot create " + file.string());
        }
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(opened, sqlite3_close_v2);
        // With automatic checkpoints off, SQLite doesn't move log pages into the main file at a
        // moment of its own choosing.
        if (auto status = execute(database.get(), "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
            !status)
            return status;
        // All entities share this one table, as in Core Data's single-table inheritance. Z_ENT
        // tells them apart, and columns of other entities stay NULL.
        std::string create = "CREATE TABLE ZDOCUMENT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER";
        for (const auto& [column, type] : m_columnTypes)
            create += ", " + column + " " + type;
        create +=
            ");"
            "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX "
            "INTEGER);"
            "CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB);";
        if (auto status = execute(database.get(), create); !status)
            return status;
        // Must come before the rows, because insert() reads the entity numbers that this call
        // assigns.
        if (auto status = writeEntities(database.get(), rows); !status)
            return status;
        for (const auto& row : rows) {
            if (row.inWriteAheadLog)
                continue;
            if (auto status = insert(database.get(), row); !status)
                return status;
        }
        // Everything so far goes into the main file; the rest stays in the log.
        if (auto status = execute(database.get(), "PRAGMA wal_checkpoint(TRUNCATE);"); !status)
            return status;
        // Closing the last connection would normally checkpoint the log and delete it. This
        // setting leaves the "-wal" file behind, which LegacyFixtureMaker::write checks for.
        sqlite3_db_config(database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        for (const auto& row : rows)
            if (row.inWriteAheadLog)
                if (auto status = insert(database.get(), row); !status)
                    return status;
        // Raises the highest key to cover the late rows as well; this change also stays in the
        // log.
        return execute(database.get(), "UPDATE Z_PRIMARYKEY SET Z_MAX = " + std::to_string(rows.size()) +
                                           " WHERE Z_NAME != 'Document';");
    }

    const std::set<std::string>& usedClasses() const { return m_usedClasses; }

private:
    // Sibling attributes of one name: Z<NAME> for the first entity, Z<NAME>1, ... for the next, in
    // the chosen order.
    void numberColumns() {
        // Attributes common to all documents are filed under an empty entity name, which columnOf
        // falls back to.
        for (const auto& attribute : LegacyEntities::documentAttributes())
            addColumn("", attribute, "Z" + upperAscii(attribute.name));
        std::vector<const EntityInfo*> order;
        for (const auto& entity : LegacyEntities::entities())
            order.push_back(&entity);
        // Reversing the order changes which entity gets the name without a number, so a reader
        // can't rely on fixed column names.
        if (m_options.numbering == LegacyFixtureMaker::Numbering::reverse)
            std::reverse(order.begin(), order.end());
        std::map<std::string, int> seen;
        for (const auto* entity : order)
            for (const auto& attribute : entity->attributes) {
                // Counts how often the name has come up: the first "number" would become ZNUMBER,
                // the second ZNUMBER1 and the third ZNUMBER2.
                const int n = seen[std::string(attribute.name)]++;
                addColumn(entity->name, attribute,
                          "Z" + upperAscii(attribute.name) + (n == 0 ? "" : std::to_string(n)));
            }
    }

    void addColumn(std::string_view entity, const AttributeInfo& attribute, const std::string& column) {
        // Indexed by the numeric value of the attribute's kind, so the order has to follow that
        // enumeration.
        static constexpr const char* kTypes[] = {"VARCHAR", "TIMESTAMP", "BLOB", "INTEGER"};
        m_columns[{std::string(entity), std::string(attribute.name)}] = column;
        m_columnTypes.emplace_back(column, kTypes[static_cast<int>(attribute.kind)]);
    }

    // The entity's own column wins over a shared one of the same name. An attribute known to
    // neither makes at() throw.
    std::string columnOf(const EntityInfo& entity, std::string_view attribute) const {
        const auto own = m_columns.find({std::string(entity.name), std::string(attribute)});
        if (own != m_columns.end())
            return own->second;
        return m_columns.at({"", std::string(attribute)});
    }

    core::Result<Row> filledRow(const EntityInfo& entity, std::int64_t primaryKey, std::int64_t position,
                                std::int64_t timestamp) {
        // The row starts outside the write-ahead log and not marked as extra; makeRows sets those
        // flags afterwards.
        Row row{&entity, primaryKey, false, {}, {}};
        row.values["position"] = position;
        row.encodings["position"] = kPlain;
        row.values["timestamp"] = timestamp;
        row.encodings["timestamp"] = kPlain;
        // Odd keys get 1 and even keys 0, so both states occur.
        row.values["synchronized"] = std::int64_t(primaryKey % 2);
        row.encodings["synchronized"] = kPlain;
        row.values["name"] = std::string(entity.name) + " «" + std::to_string(primaryKey) + "»";
        // The key chooses the encoding of the name. With three encoders, key 4 gives index 1, the
        // second in the list; this does not advance the turn counters used below.
        row.encodings["name"] =
            encodersFor(entity, AttributeKind::text)[static_cast<std::size_t>(primaryKey) %
                                                     encodersFor(entity, AttributeKind::text).size()];
        // An entity with classes of its own starts each kind with its own class and moves on by one
        // per record; the general lists turn over across the whole store, so every class is used.
        std::map<AttributeKind, std::size_t> counters;
        // Number of earlier records of this entity made by this writer, starting at 0.
        const std::size_t rowOfEntity = m_rowsOfEntity[std::string(entity.name)]++;
        for (const auto& attribute : entity.attributes) {
            const auto encoders = encodersFor(entity, attribute.kind);
            const bool own = encoders.front().starts_with(entity.name);
            // For an entity with its own text class the list has four entries. In its first record
            // the first text attribute has turn 0 and uses that class; in its second record the
            // same attribute has turn 1 and uses the general encrypting one. Lists without an own
            // class use the counter that runs on across rows.
            const std::size_t turn =
                own ? counters[attribute.kind]++ + rowOfEntity : m_turns[attribute.kind]++;
            const std::size_t index = turn % encoders.size();
            const std::string& encoder = encoders[index];
            // The encoder is chosen before the value, because valueFor limits what it makes to
            // what that encoder is given.
            auto value = valueFor(entity, attribute, encoder);
            if (!value)
                return value.error();
            row.values[std::string(attribute.name)] = std::move(*value);
            row.encodings[std::string(attribute.name)] = encoder;
        }
        return row;
    }

    core::Result<LegacyValue> valueFor(const EntityInfo& entity, const AttributeInfo& attribute,
                                       const std::string& encoder) {
        // A mix of Cyrillic, Latin, digits, an apostrophe and an ampersand. The values reach
        // SQLite as bound parameters, so the apostrophe needs no escaping.
        static const std::vector<std::string> kWords{
            "Иванов", "Петрова", "Москва, ул. Тверская", "Smith", "Ёлкин", "Київ", "12-34", "O'Brien & Co"};
        switch (attribute.kind) {
        case AttributeKind::text:
            if (attribute.name == "categories")
                return LegacyValue(std::string("(C)(A)"));
            // Applies once: the flag is cleared here, so exactly one note is empty for each time
            // it is set.
            if (attribute.name == "notes" && entity.name == "Notes" && m_emptyTextPending) {
                m_emptyTextPending = false;
                return LegacyValue(std::string());
            }
            return LegacyValue(m_random.pick(kWords) + " " + std::string(attribute.name));
        case AttributeKind::date: {
            // Whole days, from about 20 years before the date's zero to about 60 years after it.
            double seconds = static_cast<double>(m_random.between(-7300, 22000)) * 86400.0;
            // Roughly one in three encoded dates also gets a time of day with a fraction. Plain
            // ones stay at whole days; the test for plain comes first, so they use up no extra
            // draw.
            if (encoder != kPlain && m_random.between(0, 2) == 0)
                seconds +=
                    0.25 + static_cast<double>(m_random.between(0, 86000)); // a time of day and a fraction
            return LegacyValue(core::Date(seconds));
        }
        case AttributeKind::number:
            // Five of the seven possible draws are below zero, so negative numbers are the more
            // frequent ones.
            return LegacyValue(m_random.between(-5, 1) < 0 ? -m_random.between(1, 99999)
                                                           : m_random.between(0, 999999));
        case AttributeKind::image: {
            const bool archived = encoder != "JPGImageEncryptionTransformer";
            // Half of the pictures are PNG, except for the class that is given JPEG only. For that
            // one the && stops before the draw.
            auto image = picture(m_random, archived && m_random.between(0, 1) == 1);
            if (!image)
                return image.error();
            return LegacyValue(std::move(*image));
        }
        }
        return fixtureError("no value for the kind");
    }

    core::Status writeEntities(sqlite3* database, const std::vector<Row>& rows) {
        // The parent entity stays first and so gets number 1; sorting and reversing start after
        // it.
        std::vector<std::string> names{std::string(LegacyEntities::kDocumentEntity)};
        for (const auto& entity : LegacyEntities::entities())
            names.emplace_back(entity.name);
        std::sort(names.begin() + 1, names.end());
        if (m_options.numbering == LegacyFixtureMaker::Numbering::reverse)
            std::reverse(names.begin() + 1, names.end());
        std::string sql;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Filled here and read by insert() for Z_ENT; numbers start at 1.
            m_entityNumbers[names[i]] = static_cast<int>(i + 1);
            // The third value is the parent: 0 for the first entity, and 1, its number, for the
            // others.
            sql += "INSERT INTO Z_PRIMARYKEY VALUES (" + std::to_string(i + 1) + ", '" + names[i] + "', " +
                   (i == 0 ? "0" : "1") + ", " + std::to_string(i == 0 ? 0 : rows.size() - kWriteAheadRows) +
                   ");";
        }
        const auto metadata = legacy::PropertyList::fromStrings({"NSStoreType", "SQLite"})
                                  .serialize(legacy::PropertyList::Format::binary);
        if (auto status = execute(database, sql); !status)
            return status;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, "INSERT INTO Z_METADATA VALUES (1, ?, ?)", -1, &statement, nullptr);
        // Drawn outside the seeded generator, so two stores made from one seed still differ in
        // this value.
        const std::string uuid = core::makeUuidString();
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the buffers needn't outlast the
        // call.
        sqlite3_bind_text(statement, 1, uuid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(statement, 2, metadata.data(), static_cast<int>(metadata.size()), SQLITE_TRANSIENT);
        // Kept in a variable because the statement has to be finalized before either return.
        const int status = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return status == SQLITE_DONE ? core::success() : fixtureError("cannot write Z_METADATA");
    }

    // Builds the statement from the attributes this row has. An attribute without a value isn't
    // named, so its column is NULL.
    core::Status insert(sqlite3* database, const Row& row) {
        std::vector<std::string> columns{"Z_PK", "Z_ENT", "Z_OPT"};
        std::vector<std::pair<std::string, LegacyValue>> bound;
        // Columns and values are collected in the same pass, which is what keeps the placeholders
        // below in step with them.
        for (const auto& [attribute, value] : row.values) {
            columns.push_back(columnOf(*row.entity, attribute));
            bound.emplace_back(row.encodings.at(attribute), value);
        }
        std::string sql = "INSERT INTO ZDOCUMENT (";
        std::string placeholders;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The separator is left out before the first item: three fixed columns and one
            // attribute give "?, ?, ?, ?".
            sql += (i ? ", " : "") + columns[i];
            placeholders += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + placeholders + ")";
        sqlite3_stmt* opened = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &opened, nullptr) != SQLITE_OK) {
            sqlite3_finalize(opened);
            return fixtureError(std::string("cannot prepare a row: ") + sqlite3_errmsg(database));
        }
        // Finalizes the statement on each return from here on, including a failed bind.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(opened, sqlite3_finalize);
        sqlite3_bind_int64(opened, 1, row.primaryKey);
        sqlite3_bind_int64(opened, 2, m_entityNumbers.at(std::string(row.entity->name)));
        sqlite3_bind_int64(opened, 3, 1);
        // SQLite counts parameters from 1, and the first three are the key, the entity and Z_OPT.
        int index = 4;
        for (const auto& [encoder, value] : bound) {
            if (auto status = bind(opened, index++, encoder, value); !status)
                return status;
        }
        return sqlite3_step(opened) == SQLITE_DONE
                   ? core::success()
                   : fixtureError(std::string("cannot write a row: ") + sqlite3_errmsg(database));
    }

    core::Status bind(sqlite3_stmt* statement, int index, const std::string& encoder,
                      const LegacyValue& value) {
        // Plain values keep SQLite's own types. Dates are shifted to the 2001 epoch, and the last
        // branch expects a number, so an image marked plain would throw.
        if (encoder == kPlain) {
            if (const auto* text = std::get_if<std::string>(&value))
                sqlite3_bind_text(statement, index, text->c_str(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            else if (const auto* date = std::get_if<core::Date>(&value))
                sqlite3_bind_double(statement, index, date->secondsSince1970() - kEpoch2001);
            else
                sqlite3_bind_int64(statement, index, std::get<std::int64_t>(value));
            return core::success();
        }
        // Made anew for each value from the class name, with the passwords of the options.
        auto transformer = TransformerCatalog::make(encoder, m_options.passwords);
        if (!transformer)
            return transformer.error();
        auto stored = (*transformer)->transformedValue(value);
        if (!stored)
            return stored.error();
        // Noted only after the transformation succeeded. Plain values never get here, so "plain"
        // doesn't appear among the classes.
        m_usedClasses.insert(encoder);
        // Stored as a blob even in a VARCHAR or TIMESTAMP column; SQLite doesn't convert blobs to
        // the declared type.
        sqlite3_bind_blob(statement, index, stored->data(), static_cast<int>(stored->size()),
                          SQLITE_TRANSIENT);
        return core::success();
    }

    // Runs one or more statements separated by semicolons and stops at the first that fails, with
    // the earlier ones already carried out.
    static core::Status execute(sqlite3* database, const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before the buffer is released, because the message belongs to SQLite's
            // allocator.
            const std::string text = message ? message : "unknown";
            sqlite3_free(message);
            return fixtureError("SQL failed: " + text);
        }
        return core::success();
    }

    // Both this and the generator are references, so the caller's objects must live as long as the
    // writer.
    const LegacyFixtureMaker::Options& m_options;
    Random& m_random;
    // Keyed by entity and attribute, with an empty entity for the shared attributes.
    std::map<std::pair<std::string, std::string>, std::string> m_columns;
    // A vector and not a map, so the table's columns keep the order in which they were numbered.
    std::vector<std::pair<std::string, std::string>> m_columnTypes;
    std::map<std::string, int> m_entityNumbers;
    std::set<std::string> m_usedClasses;
    bool m_emptyTextPending{false};
    std::map<std::string, std::size_t> m_rowsOfEntity;
    // Per kind, for lists without an own class. It isn't reset between rows, and this is how the
    // general classes all come up.
    std::map<AttributeKind, std::size_t> m_turns;
};

// Records the clear values and the encoding chosen for each, so what a reader decodes can be
// compared with what went in. An attribute left NULL is absent from both objects.
json documentManifest(const Row& row) {
    json values = json::object();
    for (const auto& [attribute, value] : row.values)
        values[attribute] = valueManifest(value);
    json encodings = json::object();
    for (const auto& [attribute, encoder] : row.encodings)
        encodings[attribute] = encoder;
    return {{"entity", row.entity->name},
            {"primaryKey", row.primaryKey},
            {"inWriteAheadLog", row.inWriteAheadLog},
            {"values", values},
            {"encodings", encodings}};
}

// Writes encrypted scan files and their lists, and returns the manifest part that describes them.
// It takes only timestamps and flags from the rows, so the rows must be made first.
class ScansWriter final {
public:
    ScansWriter(const LegacyFixtureMaker::Options& options, Random& random)
        : m_options(options), m_random(random) {}

    // Lists for three documents: XML with two scans and a missing file; binary with one scan and
    // one under another password; XML for the negative timestamp.
    core::Result<json> write(const core::files::Path& root, const std::vector<Row>& rows) {
        json scans = json::object();
        std::vector<std::int64_t> timestamps;
        // The record with nothing set has no timestamp and is passed over, so it gets no folder.
        for (const auto& row : rows)
            if (const auto found = row.values.find("timestamp"); found != row.values.end())
                timestamps.push_back(std::get<std::int64_t>(found->second));
        if (timestamps.size() < 3)
            return fixtureError("too few documents for scans");
        // makeRows gives one row a time before 1970, and that is the smallest.
        const std::int64_t negative = *std::min_element(timestamps.begin(), timestamps.end());
        struct Plan {
            std::int64_t timestamp;
            legacy::PropertyList::Format format;
            std::vector<const char*> items; // "scan", "missing", "other"
            bool extra{false};
        };
        const bool damaged = m_options.damagedScans;
        // Without damagedScans each of these entries is an ordinary scan, so the number of listed
        // files is the same in both cases.
        std::vector<Plan> plans{
            {timestamps[0],
             legacy::PropertyList::Format::xml,
             {"scan", damaged ? "missing" : "scan", "scan"}},
            {timestamps[1], legacy::PropertyList::Format::binary, {damaged ? "other" : "scan", "scan"}},
            {negative, legacy::PropertyList::Format::xml, {"scan"}},
        };
        // Extra documents get binary lists, and none at all when the number of scans is 0.
        for (const auto& row : rows)
            if (row.extra && m_options.scansPerExtraDocument > 0)
                plans.push_back({std::get<std::int64_t>(row.values.at("timestamp")),
                                 legacy::PropertyList::Format::binary,
                                 std::vector<const char*>(m_options.scansPerExtraDocument, "scan"), true});
        // Checked before any folder is created, so a lacking password leaves no half-written
        // scans.
        const auto scanPassword = m_options.passwords.find(legacy::PasswordFamily::scanImage);
        if (!scanPassword)
            return fixtureError("the scan-image test password is needed");
        const legacy::EncryptionTransformer scanTransformer(legacy::ValueKind::jpegImage,
                                                            std::string(*scanPassword));
        // Differs from the real scan password by one added character. Files of the "other" kind
        // are complete, but the manifest marks them undecodable.
        const legacy::EncryptionTransformer otherTransformer(legacy::ValueKind::jpegImage,
                                                             std::string(*scanPassword) + "!");
        for (const auto& plan : plans) {
            // The decimal timestamp is the link between a document and its scans; for the negative
            // one the folder name starts with a minus.
            const std::string folderName = std::to_string(plan.timestamp);
            const core::files::Path folder = root / folderName;
            if (auto status = core::files::createDirectories(folder); !status)
                return status.error();
            std::vector<std::string> names;
            json items = json::array();
            // The copy into std::string is needed: the items are C strings, and == on those would
            // compare pointers.
            for (const std::string kind : plan.items) {
                const std::string name = core::makeUuidString() + ".sca";
                // Listed before the kind is looked at, so the name of a "missing" scan is in the
                // list while no file is written for it.
                names.push_back(name);
                if (kind == "missing") {
                    items.push_back({{"file", name}, {"missing", true}});
                    continue;
                }
                // Only extra documents with a width set get page-sized pictures; the others get
                // the tiny ones.
                auto image = plan.extra && m_options.extraScanWidth > 0
                                 ? pagePicture(m_random, m_options.extraScanWidth, m_options.extraScanHeight,
                                               m_options.cameraNoise)
                                 : picture(m_random, false);
                if (!image)
                    return image.error();
                const auto& transformer = kind == "other" ? otherTransformer : scanTransformer;
                auto stored = transformer.transformedValue(LegacyValue(*image));
                if (!stored)
                    return stored.error();
                if (auto status = core::files::writeFileAtomically(folder / name, core::ByteView(*stored));
                    !status)
                    return status.error();
                if (kind == "other")
                    items.push_back({{"file", name}, {"undecodable", "another password"}});
                else
                    items.push_back({{"file", name}, {"image", imageManifest(*image)}});
            }
            // Names are in the order of the plan, and the manifest's items follow the same order.
            const auto list = legacy::PropertyList::fromStrings(names).serialize(plan.format);
            if (auto status = core::files::writeFileAtomically(folder / "List.sca", core::ByteView(list));
                !status)
                return status.error();
            scans[folderName] = {
                {"folder", "Scans/" + folderName},
                {"listFormat", plan.format == legacy::PropertyList::Format::xml ? "xml" : "binary"},
                {"items", items}};
        }
        return scans;
    }

    // "DorvellaScans" of the container: a copy document's folder with two scans (in place of its
    // local ones) and the iCloud passport's with three, the last of which is only in the cloud
    // (its placeholder, "cloudOnly" in the manifest) until the container downloads it.
    core::Result<json> writeICloud(const core::files::Path& container, const std::vector<Row>& iCloudRows) {
        const auto scanPassword = m_options.passwords.find(legacy::PasswordFamily::scanImage);
        if (!scanPassword)
            return fixtureError("the scan-image test password is needed");
        const legacy::EncryptionTransformer transformer(legacy::ValueKind::jpegImage,
                                                        std::string(*scanPassword));
        json scans = json::object();
        // Pairs of row index and number of scans. Index 0 is the copy of the first local document
        // and index 2 the passport, given the order in which makeICloudRows adds its rows after
        // two copies.
        const std::pair<std::size_t, std::size_t> plans[] = {{0, 2}, {2, 3}};
        for (const auto& [rowIndex, count] : plans) {
            const auto timestamp = std::get<std::int64_t>(iCloudRows.at(rowIndex).values.at("timestamp"));
            const std::string folderName = std::to_string(timestamp);
            const auto folder = container / "DorvellaScans" / folderName;
            if (auto status = core::files::createDirectories(folder); !status)
                return status.error();
            std::vector<std::string> names;
            json items = json::array();
            for (std::size_t i = 0; i < count; ++i) {
                const std::string name = core::makeUuidString() + ".sca";
                names.push_back(name);
                auto image = picture(m_random, false);
                if (!image)
                    return image.error();
                auto stored = transformer.transformedValue(LegacyValue(*image));
                if (!stored)
                    return stored.error();
                // The passport's last scan was never downloaded to this device: the container keeps
                // it in its placeholder form.
                const bool cloudOnly = count == 3 && i == 2;
                // The encrypted bytes are the same in both cases and only the path differs. The
                // list still holds the ordinary name.
                const auto file =
                    cloudOnly ? services::CloudContainer::placeholderURL(folder / name) : folder / name;
                if (auto status = core::files::writeFileAtomically(file, core::ByteView(*stored)); !status)
                    return status.error();
                json item{{"file", name}, {"image", imageManifest(*image)}};
                // Ordinary scans lack this key altogether, so a reader has to treat its absence as
                // false.
                if (cloudOnly)
                    item["cloudOnly"] = true;
                items.push_back(item);
            }
            const auto list =
                legacy::PropertyList::fromStrings(names).serialize(legacy::PropertyList::Format::xml);
            if (auto status = core::files::writeFileAtomically(folder / "List.sca", core::ByteView(list));
                !status)
                return status.error();
            scans[folderName] = {
                {"folder", "DorvellaScans/" + folderName}, {"listFormat", "xml"}, {"items", items}};
        }
        return scans;
    }

private:
    const LegacyFixtureMaker::Options& m_options;
    Random& m_random;
};

std::string randomPassword(std::mt19937_64& engine, std::size_t length) {
    // Printable ASCII from the space to the tilde, both included, so a password may begin or end
    // with a space.
    std::uniform_int_distribution<int> printable(0x20, 0x7E);
    std::string password;
    for (std::size_t i = 0; i < length; ++i)
        password += static_cast<char>(printable(engine));
    return password;
}

} // namespace

legacy::LegacyPasswords LegacyFixtureMaker::testPasswords(std::uint64_t seed) {
    using F = legacy::PasswordFamily;
    // The seed is altered so that the passwords don't repeat the sequence that Random draws from
    // the same seed.
    std::mt19937_64 engine(seed ^ 0x5EED5EEDULL);
    legacy::LegacyPasswords passwords;
    // The order matters as much as the lengths: all passwords come from one engine, so changing
    // one length changes every password after it.
    const std::pair<F, std::size_t> lengths[] = {{F::militaryID, 59},     {F::medicalInsurancePolicy, 73},
                                                 {F::notes, 54},          {F::birthSertificate, 75},
                                                 {F::drivingLicense, 64}, {F::scanImage, 70},
                                                 {F::shared, 20}};
    for (const auto& [family, length] : lengths)
        passwords.set(family, randomPassword(engine, length));
    return passwords;
}

// Returns the manifest, or the first error met. Files written before an error are left in place,
// and a second run into the same directory then stops at the check for an existing store.
core::Result<nlohmann::json> LegacyFixtureMaker::write(const core::files::Path& documentsDirectory,
                                                       const Options& options) {
    const core::files::Path stores = documentsDirectory / "SandboxStores";
    const core::files::Path storeFile = stores / "fallbackStore.sqlite";
    if (core::files::exists(storeFile))
        return fixtureError("an old store exists already at " + storeFile.string());
    if (auto status = core::files::createDirectories(stores); !status)
        return status.error();
    // Shared by the local store and the scans, so the pictures of the scans depend on how many
    // draws the rows took.
    Random random(options.seed);
    StoreWriter store(options, random);
    auto rows = store.makeRows();
    if (!rows)
        return rows.error();
    if (auto status = store.write(storeFile, *rows); !status)
        return status.error();
    // SQLite names the log by adding "-wal" to the store's path. Without that file the late rows
    // would not be where the manifest says they are.
    if (!core::files::isFile(storeFile.string() + "-wal"))
        return fixtureError("the write-ahead log was not kept");

    // Each class of the catalogue has to occur in at least one column, apart from these three. The
    // scan class is among them because scans are files and don't pass through bind().
    std::set<std::string> expected;
    for (const auto& entry : TransformerCatalog::entries())
        if (entry.className != "EncryptionTransformer" && entry.className != "CryptTransformer" &&
            entry.className != "ScanImageEncryptionTransformer")
            expected.insert(std::string(entry.className));
    for (const auto& name : expected)
        if (!store.usedClasses().contains(name))
            return fixtureError("the fixture uses no " + name);

    ScansWriter scansWriter(options, random);
    auto scans = scansWriter.write(documentsDirectory / "Scans", *rows);
    if (!scans)
        return scans.error();

    // Stays null in the manifest when no iCloud data is asked for.
    json iCloud = nullptr;
    if (options.iCloud) {
        // Maps an identity token to the folder name of its store, so the two identities below are
        // looked up in the same map.
        legacy::TokenFolderMap map(stores);
        auto folder = map.folderForUbiquityToken(options.iCloud->identityToken);
        if (!folder)
            return folder.error();
        if (auto status = core::files::createDirectories(stores / *folder); !status)
            return status.error();
        LegacyFixtureMaker::Options iCloudOptions = options;
        // Another seed and a generator of its own give the copies other values and leave the local
        // draws untouched: seed 7 becomes 1007.
        iCloudOptions.seed = options.seed + 1000;
        Random iCloudRandom(iCloudOptions.seed);
        StoreWriter iCloudStore(iCloudOptions, iCloudRandom);
        auto iCloudRows = iCloudStore.makeICloudRows(*rows);
        if (!iCloudRows)
            return iCloudRows.error();
        const auto iCloudFile = stores / *folder / "iCloudStore.sqlite";
        if (auto status = iCloudStore.write(iCloudFile, *iCloudRows); !status)
            return status.error();
        json iCloudDocuments = json::array();
        for (const auto& row : *iCloudRows)
            iCloudDocuments.push_back(documentManifest(row));
        iCloud = {{"store", "SandboxStores/" + *folder + "/iCloudStore.sqlite"},
                  {"documents", iCloudDocuments}};
        // The second identity is optional; an empty token leaves "otherStore" out of the manifest.
        if (!options.iCloud->otherIdentityToken.empty()) {
            auto other = map.folderForUbiquityToken(options.iCloud->otherIdentityToken);
            if (!other)
                return other.error();
            if (auto status = core::files::createDirectories(stores / *other); !status)
                return status.error();
            // A new writer, so the turns and entity numbers of the first iCloud store don't carry
            // over.
            StoreWriter otherStore(iCloudOptions, iCloudRandom);
            auto otherRows = otherStore.makeOtherIdentityRows();
            if (!otherRows)
                return otherRows.error();
            if (auto status = otherStore.write(stores / *other / "iCloudStore.sqlite", *otherRows); !status)
                return status.error();
            iCloud["otherStore"] = "SandboxStores/" + *other + "/iCloudStore.sqlite";
        }
        if (auto status = core::files::createDirectories(options.iCloud->container); !status)
            return status.error();
        // Uses the same scans writer and generator as the local folders. It runs after them, so
        // turning iCloud on doesn't alter the local scans.
        auto iCloudScans = scansWriter.writeICloud(options.iCloud->container, *iCloudRows);
        if (!iCloudScans)
            return iCloudScans.error();
        iCloud["scans"] = *iCloudScans;
    }

    // Pointers are sorted and the rows stay where they are; rows must not change size while these
    // are in use.
    std::vector<const Row*> order;
    for (const auto& row : *rows)
        order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) {
        const auto pa = a->values.find("position"), pb = b->values.find("position");
        const bool ha = pa != a->values.end(), hb = pb != b->values.end();
        if (ha != hb)
            return !ha; // no position first, as SQLite orders NULL
        // Equal positions fall through to the key. A record without a position, then keys 1 and 9
        // both at position 0, come out in just that order.
        if (ha && std::get<std::int64_t>(pa->second) != std::get<std::int64_t>(pb->second))
            return std::get<std::int64_t>(pa->second) < std::get<std::int64_t>(pb->second);
        return a->primaryKey < b->primaryKey;
    });
    json documents = json::array();
    for (const auto* row : order)
        documents.push_back(documentManifest(*row));
    // The source is a set, so the names are in alphabetical order apart from the one added at the
    // end.
    json classes = json::array();
    for (const auto& name : store.usedClasses())
        classes.push_back(name);
    // Added by hand, since the scan files are encrypted without being noted in usedClasses().
    classes.push_back("ScanImageEncryptionTransformer");
    return json{{"seed", options.seed},
                {"numbering", options.numbering == Numbering::forward ? "forward" : "reverse"},
                {"store", "SandboxStores/fallbackStore.sqlite"},
                {"documents", documents},
                {"scans", *scans},
                {"transformerClasses", classes},
                {"iCloud", iCloud}};
}

} // namespace legacy_fixture
