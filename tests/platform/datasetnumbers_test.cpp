// Decimal and floating-point values that the dataset reads from the server's
// text must be the values the driver itself gives: the same type, the same
// number to the last bit, the same null.
#include "platform/dataset.h"

#include "support/testservers.h"

#include <QSqlQuery>

#include <cstring>

using tavo::Dataset;

namespace {

using DatasetNumbersTest = tavotest::DatabaseTest;

TEST_F(DatasetNumbersTest, NumbersReadFromTheServersTextAreTheDriversNumbers)
{
    exec("CREATE TABLE nums (id INT PRIMARY KEY, d DECIMAL(30,10) NULL, f DOUBLE NULL, g FLOAT NULL)");
    exec("INSERT INTO nums VALUES (1, 0, 0, 0), (2, -0.0000000001, -0.0, -1.5), (3, "
         "12345678901234567890.1234567891, "
         "1.7976931348623157e308, 3.4e38), (4, 0.1, 0.1, 0.1), (5, NULL, NULL, NULL), (6, -99.995, 1e-300, "
         "1e-30), (7, 142.8571428571, 2.2250738585072014e-308, 0.333333), (8, 1, 1.5e20, 1e20)");
    QSqlQuery q(db());
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec("SELECT * FROM nums ORDER BY id"));
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM nums ORDER BY id")) << ds.LastError().toStdString();
    int row = 0;
    while (q.next()) {
        for (int i = 1; i < 4; ++i) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(row + 1).arg(i).toStdString());
            const QVariant driver = q.value(i);
            const QVariant ours = ds.ValueAt(row, i);
            EXPECT_EQ(ours.metaType(), driver.metaType());
            EXPECT_EQ(ours.isNull(), driver.isNull());
            const double a = ours.toDouble();
            const double b = driver.toDouble();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " " << b;
        }
        ++row;
    }
    EXPECT_EQ(row, 8);
}

} // namespace
