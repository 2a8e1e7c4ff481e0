#include <gtest/gtest.h>

#include "support/modelSupport.h"
#include "systeme.h"

using testsupport::FirstDifference;

TEST(Systeme, SixValueConstructorSetsOldVelocityAndBlack)
{
    const systeme b(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(b.GetX(), 1.0f);
    EXPECT_EQ(b.GetY(), 2.0f);
    EXPECT_EQ(b.GetVx(), 3.0f);
    EXPECT_EQ(b.GetVy(), 4.0f);
    EXPECT_EQ(b.GetOVx(), 3.0f);
    EXPECT_EQ(b.GetOVy(), 4.0f);
    EXPECT_EQ(b.GetMass(), 5.0f);
    EXPECT_EQ(b.GetRadius(), 6.0f);
    EXPECT_EQ(b.GetRed(), 0);
    EXPECT_EQ(b.GetGreen(), 0);
    EXPECT_EQ(b.GetBlue(), 0);
}

TEST(Systeme, DefaultBodyHasUnitMassAndRadius)
{
    EXPECT_EQ(FirstDifference(systeme(), systeme(0, 0, 0, 0, 1, 1)), "");
}

TEST(Systeme, VelocitySettersKeepOneValueOfHistoryPerAxis)
{
    systeme b(0, 0, 10, 20, 1, 1);
    b.SetVx(11);
    b.SetVx(12);
    EXPECT_EQ(b.GetVx(), 12.0f);
    EXPECT_EQ(b.GetOVx(), 11.0f);
    EXPECT_EQ(b.GetOVy(), 20.0f) << "SetVx must leave the old y velocity alone";

    b.SetVy(21);
    EXPECT_EQ(b.GetVy(), 21.0f);
    EXPECT_EQ(b.GetOVy(), 20.0f);
    EXPECT_EQ(b.GetOVx(), 11.0f) << "SetVy must leave the old x velocity alone";

    b.SetX(5);
    b.SetY(6);
    EXPECT_EQ(b.GetOVx(), 11.0f);
    EXPECT_EQ(b.GetOVy(), 20.0f);
    EXPECT_EQ(b.GetVx(), 12.0f);
    EXPECT_EQ(b.GetVy(), 21.0f);
}

TEST(Systeme, CopyCarriesEveryFieldAndStoresAnyValue)
{
    systeme b(-0.0f, std::numeric_limits<float>::infinity(), 1, 2, -3,
              std::numeric_limits<float>::quiet_NaN());
    b.SetVx(7);
    b.SetRGB(1, 2, 3);
    const systeme copy = b;
    EXPECT_EQ(FirstDifference(copy, b), "");
    EXPECT_EQ(copy.GetOVx(), 1.0f);
    EXPECT_EQ(copy.GetMass(), -3.0f);
    EXPECT_TRUE(std::isnan(copy.GetRadius()));
    EXPECT_EQ(copy.GetGreen(), 2);
}
