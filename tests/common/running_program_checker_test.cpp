// The running-program check within one process and across real processes.
#include <csignal>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "common/running_program_checker.h"
#include "platform/named_lock.h"
#include "tests/common/child_process.h"
#include "tests/common/recording_sink.h"
#include "tests/common/scoped_environment.h"

namespace {

// A program of the suite started as a separate process for a slot.
class RunningProgram {
public:
    // Blocks until the program has given its verdict or has no more lines, so programs declared
    // one after another make their checks in that order.
    explicit RunningProgram(ProgramSlot slot, bool spawnChild = false)
    {
        std::vector<std::string> argv{COMMON_TEST_PROGRAM_PATH, "check", std::to_string(static_cast<int>(slot))};
        if (spawnChild)
            argv.push_back("spawn");
        started_ = process_.Start(argv);
        // Lines until the check's verdict: the boxes it showed, then "checked 0|1".
        std::string line;
        // If the start fails or the output ends early, answered_ stays false. MayRun() is then
        // false too and would look like a refusal, so tests assert Answered() first.
        while (started_ && process_.ReadLine(line)) {
            if (line.rfind("checked ", 0) == 0) {
                mayRun_ = line == "checked 1";
                answered_ = true;
                break;
            }
            messages_ += line + "\n";
        }
        // Read only when a child was asked for, since no such line is expected otherwise. "child
        // 1234" gives 1234; without it the id stays -1, which kill() would take as every process
        // it may signal, so the test checks for a positive id first.
        if (answered_ && spawnChild && process_.ReadLine(line) && line.rfind("child ", 0) == 0)
            childPid_ = std::stoi(line.substr(6));
    }

    bool Answered() const { return answered_; }
    bool MayRun() const { return mayRun_; }
    const std::string& Messages() const { return messages_; }
    pid_t ChildPid() const { return childPid_; }
    ChildProcess& Process() { return process_; }

private:
    ChildProcess process_;
    bool started_ = false;
    bool answered_ = false;
    bool mayRun_ = false;
    std::string messages_;
    pid_t childPid_ = -1;
};

class RunningProgramCheck : public ::testing::Test {
protected:
    // As a fixture member it outlives the programs and checkers local to a test body, so the
    // folder stays in place while they hold locks.
    ScopedLockFolder locks_;
    // Shared by all in-process checks of one test, so its count runs across several checkers.
    RecordingSink sink_;
};

TEST_F(RunningProgramCheck, LoaderAndGleanorExcludeEachOtherAndThemselves)
{
    // Stays alive until the Kill below; the refusals up to there depend on it.
    RunningProgram loader(ProgramSlot::Loader);
    ASSERT_TRUE(loader.Answered());
    EXPECT_TRUE(loader.MayRun());
    EXPECT_EQ(loader.Messages(), "");

    RunningProgram secondLoader(ProgramSlot::Loader);
    ASSERT_TRUE(secondLoader.Answered());
    EXPECT_FALSE(secondLoader.MayRun());
    EXPECT_EQ(secondLoader.Messages(), "message 3464 none Execution Error\n");

    RunningProgram gleanor(ProgramSlot::Gleanor);
    ASSERT_TRUE(gleanor.Answered());
    EXPECT_FALSE(gleanor.MayRun());
    // The number goes with the refused program and the text names the one in its way: gleanor gets
    // 6004, a refused loader 3465.
    EXPECT_EQ(gleanor.Messages(), "message 6004 caller loader.exe is executing\n");

    // Several copies of scribent and Pulsewick run beside the loader and each other.
    RunningProgram scribent1(ProgramSlot::Scribent), scribent2(ProgramSlot::Scribent);
    RunningProgram pulsewick1(ProgramSlot::Pulsewick), pulsewick2(ProgramSlot::Pulsewick);
    for (RunningProgram* p : {&scribent1, &scribent2, &pulsewick1, &pulsewick2}) {
        ASSERT_TRUE(p->Answered());
        EXPECT_TRUE(p->MayRun());
        EXPECT_EQ(p->Messages(), "");
    }

    // The refused gleanor still runs but took no lock of its own: once the loader is
    // gone, a new gleanor starts, and then a loader is refused because of it.
    loader.Process().Kill(SIGTERM);
    RunningProgram newGleanor(ProgramSlot::Gleanor);
    ASSERT_TRUE(newGleanor.Answered());
    EXPECT_TRUE(newGleanor.MayRun());
    RunningProgram lateLoader(ProgramSlot::Loader);
    ASSERT_TRUE(lateLoader.Answered());
    EXPECT_FALSE(lateLoader.MayRun());
    EXPECT_EQ(lateLoader.Messages(), "message 3465 caller gleanor.exe is executing\n");
}

TEST_F(RunningProgramCheck, KilledProgramLeavesNoStaleLock)
{
    RunningProgram gleanor(ProgramSlot::Gleanor);
    ASSERT_TRUE(gleanor.Answered());
    ASSERT_TRUE(gleanor.MayRun());
    {
        CRunningProgramChecker checker;
        EXPECT_FALSE(checker.Check(sink_, ProgramSlot::Gleanor));
    }
    // SIGKILL cannot be caught, so no cleanup code of the program runs and the lock has to vanish
    // with the process. The returned wait status shows that it has ended before the next check.
    const int status = gleanor.Process().Kill(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    CRunningProgramChecker checker;
    EXPECT_TRUE(checker.Check(sink_, ProgramSlot::Gleanor));
    ASSERT_EQ(sink_.shown.size(), 1u); // only the refusal before the kill
    EXPECT_EQ(sink_.shown[0].EnglishMessage(), "Execution Error");
}

TEST_F(RunningProgramCheck, ChildOfAProgramDoesNotHoldItsLock)
{
    // Makes this process the new parent of orphaned descendants. Without it the child could not be
    // waited for here once the loader is dead.
    ASSERT_TRUE(BecomeSubreaper());
    RunningProgram loader(ProgramSlot::Loader, /*spawnChild=*/true);
    ASSERT_TRUE(loader.Answered());
    ASSERT_TRUE(loader.MayRun());
    ASSERT_GT(loader.ChildPid(), 0);

    loader.Process().Kill(SIGKILL);
    // Signal 0 delivers nothing and only tests that the process exists.
    ASSERT_EQ(::kill(loader.ChildPid(), 0), 0) << "the child outlives its parent";
    {
        CRunningProgramChecker checker;
        // The child is still there, so a granted check shows that it did not keep the loader's
        // lock through inheritance.
        EXPECT_TRUE(checker.Check(sink_, ProgramSlot::Loader));
    }
    EXPECT_TRUE(sink_.shown.empty());

    // The child shares the parent's input: closing it ends the child, which this test reaps.
    loader.Process().CloseInput();
    const int status = ReapOrphan(loader.ChildPid());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(RunningProgramCheck, OnlineProgramBlocksLoaderAndGleanor)
{
    NamedLock online;
    // The test itself holds this lock in place of a running program.
    ASSERT_EQ(online.Create("online"), NamedLock::CreateResult::Created);
    for (const ProgramSlot slot : {ProgramSlot::Loader, ProgramSlot::Gleanor}) {
        // Ends with each pass, so the loader's check leaves nothing behind that could refuse
        // gleanor in place of "online".
        CRunningProgramChecker checker;
        EXPECT_FALSE(checker.Check(sink_, slot));
    }
    ASSERT_EQ(sink_.shown.size(), 2u);
    EXPECT_EQ(sink_.shown[0].textId, 3465u);
    EXPECT_EQ(sink_.shown[1].textId, 6004u);
    for (const MessageRequest& m : sink_.shown) {
        EXPECT_EQ(m.EnglishMessage(), "online.exe is executing");
        EXPECT_EQ(m.captionId, 0u);
        EXPECT_EQ(m.owner, MessageOwner::Caller);
    }
    // The refused programs' own locks were given up with their checkers.
    online.Release();
    // Both live to the end of the test: the loader's granted lock is now what refuses gleanor.
    CRunningProgramChecker loader, gleanorChecker;
    EXPECT_TRUE(loader.Check(sink_, ProgramSlot::Loader));
    EXPECT_FALSE(gleanorChecker.Check(sink_, ProgramSlot::Gleanor));
}

TEST_F(RunningProgramCheck, OwnLockHeldUntilTheCheckerEnds)
{
    {
        CRunningProgramChecker first;
        ASSERT_TRUE(first.Check(sink_, ProgramSlot::Loader));
        CRunningProgramChecker second;
        EXPECT_FALSE(second.Check(sink_, ProgramSlot::Loader));
        // The refused second checker must not have removed the lock the first one holds.
        EXPECT_TRUE(NamedLockExists("loader"));
    }
    EXPECT_FALSE(NamedLockExists("loader"));
    CRunningProgramChecker again;
    EXPECT_TRUE(again.Check(sink_, ProgramSlot::Loader));
    // Only the second checker's refusal is recorded; granted checks show nothing.
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_EQ(sink_.shown[0].textId, 3464u);
    EXPECT_EQ(sink_.shown[0].owner, MessageOwner::None);
}

TEST_F(RunningProgramCheck, ScribentAndPulsewickNeverRefused)
{
    CRunningProgramChecker loader;
    ASSERT_TRUE(loader.Check(sink_, ProgramSlot::Loader));
    // The loader's lock is held throughout, and the second pass repeats both checks after the
    // first pair has ended.
    for (int copy = 0; copy < 2; ++copy) {
        CRunningProgramChecker scribent, pulsewick;
        EXPECT_TRUE(scribent.Check(sink_, ProgramSlot::Scribent));
        EXPECT_TRUE(pulsewick.Check(sink_, ProgramSlot::Pulsewick));
    }
    EXPECT_TRUE(sink_.shown.empty());
}

} // namespace
