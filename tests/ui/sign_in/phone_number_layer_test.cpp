// The phone number library as the application library reaches it: loaded from the folder beside it.

#include "services/phone_number_layer.h"
#include "services/phone_numbers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(PhoneNumberLayer, TheAppLoadsItFromItsOwnFolderAndDoesWithoutWhenItIsMissing) {
    const PhoneNumberLayer* layer = PhoneNumbers::loadLayer(QStringLiteral(PHONE_NUMBER_LAYER_FOLDER));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->countryCodeForRegion("IR"), 98);
    PhoneNumberLayer::Parsed parsed;
    ASSERT_TRUE(layer->parse("+4915123456789", "US", &parsed));
    EXPECT_EQ(parsed.e164, "+4915123456789");
    EXPECT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.region, "DE");
    EXPECT_FALSE(layer->parse("+", "US", &parsed));
    EXPECT_EQ(layer->regionForCountryCode(800), "");  // a number of no country
    EXPECT_GT(layer->supportedRegions().size(), 200u);

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(PhoneNumbers::loadLayer(empty.path()));
    EXPECT_FALSE(PhoneNumbers::loadLayer(QString()));
}
