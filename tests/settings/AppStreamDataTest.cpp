// SPDX-License-Identifier: MIT
// The AppStream component: well-formed, and naming what the desktop entry names.
#include "settings/AppStreamData.h"
#include "settings/DesktopEntry.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Just the parts of the component the test compares. rated records only whether a content rating
// element appeared.
struct Component {
    QString id;
    QString launchable;
    QStringList mediaTypes;
    QStringList categories;
    QString releaseVersion;
    QString releaseDate;
    bool rated = false;
};

Component Read(const QByteArray& xml) {
    Component component;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Only start elements matter. readElementText reads up to the matching end element, so the
        // loop goes on after it. Element names match wherever they sit, and a later id or
        // launchable replaces an earlier one.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        if (name == QLatin1String("release")) {
            // Version and date come from the release element's attributes, not its text.
            component.releaseVersion =
                reader.attributes().value(QLatin1String("version")).toString();
            component.releaseDate = reader.attributes().value(QLatin1String("date")).toString();
        } else if (name == QLatin1String("content_rating")) {
            component.rated = true;
        } else if (name == QLatin1String("id")) {
            component.id = reader.readElementText();
        } else if (name == QLatin1String("launchable")) {
            component.launchable = reader.readElementText();
        } else if (name == QLatin1String("mediatype")) {
            component.mediaTypes << reader.readElementText();
        } else if (name == QLatin1String("category")) {
            component.categories << reader.readElementText();
        }
    }
    // A parse error, such as malformed XML, fails the test even if every field was found.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return component;
}

TEST(AppStreamDataTest, TheComponentNamesTheEntryItsTypesAndTheRelease) {
    // The version and date passed in must come back verbatim in the release element.
    const Component component =
        Read(MetainfoXml(QStringLiteral("2.0.11"), QStringLiteral("2026-12-13")));
    EXPECT_EQ(component.id, ProgramAppId());
    EXPECT_EQ(component.launchable, DesktopEntryId());
    EXPECT_EQ(component.mediaTypes, ProgramMimeTypes());
    // The categories must be exactly these two, in this order.
    EXPECT_EQ(component.categories,
              (QStringList{QStringLiteral("Graphics"), QStringLiteral("Viewer")}));
    EXPECT_EQ(component.releaseVersion, QStringLiteral("2.0.11"));
    EXPECT_EQ(component.releaseDate, QStringLiteral("2026-12-13"));
    EXPECT_TRUE(component.rated);
}

} // namespace
