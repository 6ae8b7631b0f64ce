/*
 * Checks three text builders for contacts with values set by hand, without database or window: the
 * lines of an address block, the quoting of a CSV value and the line that joins project numbers to
 * a location.
 */
#include "contactmanager/contactexports.h"

#include "settings/tavocontact.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(ContactExports, AddressBlockLeavesOutAPostBoxEqualToTheStreet)
{
    TTavoContact c;
    c.voorspan = "Fa.";
    c.naam1 = "Bouw";
    c.naam2 = "Jan";
    c.straat = "Markt 1";
    c.postbus = "Postbus 9";
    c.postcode = "2611 AA";
    c.plaats = "Delft";
    c.tel = "015";
    EXPECT_EQ(ContactAddressBlock(c),
              QStringList({"Fa. Bouw", "Jan", "Markt 1", "Postbus 9", "2611 AA  Delft", "Tel:015", "Fax:"}));
    c.postbus = c.straat;
    c.voorspan.clear();
    EXPECT_EQ(ContactAddressBlock(c),
              QStringList({"Bouw", "Jan", "Markt 1", "2611 AA  Delft", "Tel:015", "Fax:"}));
}

TEST(ContactExports, CsvTextStaysOneValue)
{
    EXPECT_EQ(ContactCsvText("Bouw"), "'Bouw'");
    EXPECT_EQ(ContactCsvText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(ContactCsvText("a;b"), "'a;b'");
    EXPECT_EQ(ContactCsvText(""), "''");
}

TEST(ContactExports, LocationLine)
{
    TTavoContact c;
    // Spaces and commas both separate projects and the empty entry between ",," disappears; the
    // double space in the street becomes a single "+".
    c.projekt = "1001 1002,,1003";
    c.straat = "Lange  Gracht 4";
    c.plaats = "Den Haag";
    EXPECT_EQ(ContactLocationLine(c), "1001,1002,1003 Lange+Gracht+4+Den+Haag");
}

} // namespace
