#include "app/Tools/Text/QVTransaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ClassRegistration.h"
#include "platform/base/RunLoop.h"

namespace {

std::vector<std::string>* transactionTestJournal = nullptr;

class QVTransactionTestTarget : public base::Object {
    QV_CLASS(QVTransactionTestTarget, base::Object)
public:
    void refresh() {
        if (transactionTestJournal) transactionTestJournal->push_back("refresh");
        if (commitInside) {
            commitInside = false;
            QVTransaction::transactionWithTarget(self(), base::Selector::named("relayout"))->commit();
        }
    }
    void relayout() {
        if (transactionTestJournal) transactionTestJournal->push_back("relayout");
    }
    bool commitInside = false;
};

} // namespace

QV_REGISTER_CLASS(QVTransactionTestTarget, QV_METHOD(refresh), QV_METHOD(relayout))

namespace {

class QVTransactionTest : public ::testing::Test {
protected:
    void SetUp() override { transactionTestJournal = &journal; }
    void TearDown() override {
        base::RunLoop::main().runPending();
        transactionTestJournal = nullptr;
    }
    std::vector<std::string> journal;
};

TEST_F(QVTransactionTest, IncompleteTransactionsAreNotMade) {
    EXPECT_EQ(QVTransaction::transactionWithTarget(nullptr, base::Selector::named("refresh")), nullptr);
    EXPECT_EQ(QVTransaction::transactionWithTarget(std::make_shared<QVTransactionTestTarget>(), base::Selector()), nullptr);
}

TEST_F(QVTransactionTest, ThreeCommitsInOneTurnRunOnceAfterTheOtherObservers) {
    auto target = std::make_shared<QVTransactionTestTarget>();
    base::RunLoop& loop = base::RunLoop::main();
    auto observer = loop.addObserver({base::RunLoopActivity::Exit}, base::RunLoopMode::Common,
                                     [this](base::RunLoopActivity) { journal.push_back("observer"); }, 1000);
    for (int i = 0; i < 3; ++i) QVTransaction::transactionWithTarget(target, base::Selector::named("refresh"))->commit();
    loop.runPending();
    loop.removeObserver(observer);
    EXPECT_EQ(journal, (std::vector<std::string>{"observer", "refresh"}));
    loop.runPending();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(QVTransactionTest, RunsInTheTrackingModeAndDefersCommitsMadeWhileRunning) {
    auto target = std::make_shared<QVTransactionTestTarget>();
    target->commitInside = true;
    QVTransaction::transactionWithTarget(target, base::Selector::named("refresh"))->commit();
    base::RunLoop::main().runMode(base::RunLoopMode::Tracking, base::Duration::zero());
    EXPECT_EQ(journal, (std::vector<std::string>{"refresh"}));
    base::RunLoop::main().runPending();
    EXPECT_EQ(journal, (std::vector<std::string>{"refresh", "relayout"}));
}

TEST_F(QVTransactionTest, EqualityIsSameClassSelectorAndTarget) {
    auto target = std::make_shared<QVTransactionTestTarget>();
    auto a = QVTransaction::transactionWithTarget(target, base::Selector::named("refresh"));
    auto b = QVTransaction::transactionWithTarget(target, base::Selector::named("refresh"));
    auto c = QVTransaction::transactionWithTarget(target, base::Selector::named("relayout"));
    auto d = QVTransaction::transactionWithTarget(std::make_shared<QVTransactionTestTarget>(),
                                                  base::Selector::named("refresh"));
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*c));
    EXPECT_FALSE(a->isEqual(*d));
}

} // namespace
