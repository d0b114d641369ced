#include <QtTest>

#include "decisionstates/decisionstate.h"
#include "decisionstates/decisionstatemachine.h"

namespace {

// Logs "A+" on activate, "A-" on deactivate and "A~" when deleted.
class LoggingState : public DecisionState
{
public:
    LoggingState(const QString& name, QStringList* log)
        : m_name(name)
        , m_log(log)
    {
    }
    ~LoggingState() override { m_log->append(m_name + "~"); }
    void activate() override { m_log->append(m_name + "+"); }
    void deactivate() override { m_log->append(m_name + "-"); }

private:
    QString m_name;
    QStringList* m_log;
};

// Conditions 0, 1, 2 (all false at start). States: A requires nothing; B requires 0 true;
// C requires 0 true and 1 false (overlaps B); D requires 7 true, an id the machine lacks.
class TestMachine : public DecisionStateMachine
{
public:
    explicit TestMachine(QStringList* log)
        : m_log(log)
    {
    }
    void initStates() override
    {
        initConditions();
        auto* a = new LoggingState("A", m_log);
        auto* b = new LoggingState("B", m_log);
        b->setRequiredCondition(0, true);
        auto* c = new LoggingState("C", m_log);
        c->setRequiredConditions({{0, true}, {1, false}});
        auto* d = new LoggingState("D", m_log);
        d->setRequiredCondition(7, true);
        m_states << a << b << c << d;
    }
    void initConditions() override { m_conditions = {{0, false}, {1, false}, {2, false}}; }
    DecisionState* state(int i) const { return m_states.at(i); }

private:
    QStringList* m_log;
};

using ConditionMap = QMap<quint8, bool>;

} // namespace

Q_DECLARE_METATYPE(ConditionMap)

class TstDecisionStateMachine : public QObject
{
    Q_OBJECT
private slots:
    void evaluation_data()
    {
        QTest::addColumn<bool>("many");
        QTest::addColumn<ConditionMap>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<ConditionMap>("conditionsAfter");

        const ConditionMap start{{0, false}, {1, false}, {2, false}};
        QTest::newRow("same value again") << false << ConditionMap{{0, false}}
                                          << QStringList{"A+", "B-", "C-", "D+"} << start;
        QTest::newRow("both overlapping states hold")
            << false << ConditionMap{{0, true}} << QStringList{"A+", "B+", "C+", "D+"}
            << ConditionMap{{0, true}, {1, false}, {2, false}};
        QTest::newRow("new id is added and compared")
            << false << ConditionMap{{7, false}} << QStringList{"A+", "B-", "C-", "D-"}
            << ConditionMap{{0, false}, {1, false}, {2, false}, {7, false}};
        QTest::newRow("many: unknown ids only") << true << ConditionMap{{7, true}, {9, true}}
                                                << QStringList{"A+", "B-", "C-", "D+"} << start;
        QTest::newRow("many: empty") << true << ConditionMap{}
                                     << QStringList{"A+", "B-", "C-", "D+"} << start;
        QTest::newRow("many: known and unknown")
            << true << ConditionMap{{0, true}, {1, true}, {9, true}}
            << QStringList{"A+", "B+", "C-", "D+"}
            << ConditionMap{{0, true}, {1, true}, {2, false}};
    }

    void evaluation()
    {
        QFETCH(bool, many);
        QFETCH(ConditionMap, values);
        QFETCH(QStringList, expected);
        QFETCH(ConditionMap, conditionsAfter);

        QStringList log;
        TestMachine machine(&log);
        machine.initStates();
        if (many) {
            machine.setConditions(values);
        } else {
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                machine.setCondition(it.key(), it.value());
        }
        // One evaluation of every state, in list order.
        QCOMPARE(log, expected);
        QCOMPARE(machine.getConditions(), conditionsAfter);

        // States keep no memory: the same evaluation is reported again.
        log.clear();
        machine.evaluateStates();
        QCOMPARE(log, expected);
    }

    void removedStateIsDeletedAndNoLongerEvaluated()
    {
        QStringList log;
        auto* machine = new TestMachine(&log);
        machine->initStates();
        machine->removeState(machine->state(1));
        QCOMPARE(log, QStringList{"B~"});

        log.clear();
        machine->setCondition(0, true);
        QCOMPARE(log, (QStringList{"A+", "C+", "D+"}));

        // A state that is not in the list is deleted as well.
        log.clear();
        machine->removeState(new LoggingState("X", &log));
        QCOMPARE(log, QStringList{"X~"});

        log.clear();
        delete machine;
        QCOMPARE(log, (QStringList{"A~", "C~", "D~"}));
    }
};

QTEST_GUILESS_MAIN(TstDecisionStateMachine)
#include "tst_decisionstatemachine.moc"
