// Random sequences of the job commands, typed on the headless platform. The test works
// out from the prerequisites what each command must do (which reference or prerequisite is
// refused, which loop is found), types the keys for that, and checks after every command
// that the model is consistent: the job table, both orders, the positions, no loop, every
// prerequisite before its job in schedule order, and a computation that finds nothing out
// of order.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "schedule/job_flow_test.h"

using keys::Enter;
using keys::Esc;

namespace {

constexpr int16_t kCapacity = 14;

class RandomJobCommands : public JobFlowTest {
 protected:
  std::mt19937 random;

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  bool Chance(int percent) { return Below(100) < percent; }

  static std::vector<int16_t> JobsInUse() { return JobsInOrder(JobOrder::schedule); }

  int16_t AnyJob() {
    const std::vector<int16_t> jobs = JobsInUse();
    return jobs[static_cast<size_t>(Below(static_cast<int>(jobs.size())))];
  }
  /// A job in use, or now and then job 0.
  int16_t AnyReference() { return Chance(15) ? 0 : AnyJob(); }

  static std::string Number(int n) { return std::to_string(n) + Enter; }

  static bool Lists(int16_t job, int16_t prereq) {
    const std::vector<int16_t> p = Prereqs(job);
    return std::find(p.begin(), p.end(), prereq) != p.end();
  }
  /// Whether `job` depends on `on` through any chain of prerequisites.
  static bool DependsOn(int16_t job, int16_t on) {
    for (int16_t p : Prereqs(job)) {
      if (p == on || DependsOn(p, on)) {
        return true;
      }
    }
    return false;
  }
  static std::vector<int16_t> JobsListing(int16_t job) {
    std::vector<int16_t> listing;
    for (int16_t n : JobsInUse()) {
      if (Lists(n, job)) {
        listing.push_back(n);
      }
    }
    return listing;
  }
  /// Whether the prerequisite would close a loop for a job that the given jobs will list.
  static bool ClosesLoop(int16_t prereq, const std::vector<int16_t>& willList) {
    for (int16_t d : willList) {
      if (prereq == d || DependsOn(prereq, d)) {
        return true;
      }
    }
    return false;
  }
  static int16_t LowestFreeNumber() {
    for (int16_t n = 1; n <= project.maxJobNumber; ++n) {
      if (!project.jobTable[static_cast<size_t>(n)].inUse) {
        return n;
      }
    }
    return 0;
  }
  static std::vector<int16_t> Distinct(const std::vector<int16_t>& numbers) {
    std::vector<int16_t> distinct;
    for (int16_t n : numbers) {
      if (n == 0) {
        return {};
      }
      if (std::find(distinct.begin(), distinct.end(), n) == distinct.end()) {
        distinct.push_back(n);
      }
    }
    return distinct;
  }
  static std::string ListText(const std::vector<int16_t>& numbers) {
    std::string text;
    for (int16_t n : numbers) {
      text += (text.empty() ? "" : ",") + std::to_string(n);
    }
    return text.empty() ? "0" : text;
  }

  /// Up to four prerequisites among the jobs in use, the own number now and then too.
  std::vector<int16_t> RandomPrereqs(int16_t own) {
    std::vector<int16_t> numbers;
    const int count = Below(5);
    for (int i = 0; i < count && project.jobCount > 0; ++i) {
      numbers.push_back(Chance(5) ? own : AnyJob());
    }
    return numbers;
  }

  /// The keys of a "Prereq" entry on the form. expected becomes the prerequisites the
  /// job holds afterwards: the entry when it is taken, unchanged when it is refused.
  std::string PrereqEntry(int16_t own, bool completed, const std::vector<int16_t>& willList,
                          std::vector<int16_t>& expected) {
    const std::vector<int16_t> numbers = RandomPrereqs(own);
    bool refused = false;
    for (int16_t n : numbers) {
      refused = refused || n == own || (completed && !JobAt(n).completed);
    }
    for (int16_t n : numbers) {
      refused = refused || ClosesLoop(n, willList);
    }
    const std::string keys = "P" + ListText(numbers) + Enter;
    if (refused) {
      return keys + " " + Esc;
    }
    expected = Distinct(numbers);
    return keys;
  }

  /// Keys to finish the form: mostly "Accept", now and then "Quit".
  std::string FinishForm(bool& accepted) {
    accepted = !Chance(10);
    return accepted ? "A" : "Q";
  }

  void RunCommand(void (*command)(), const std::string& k) {
    Keys(k);
    timeScreen.recomputeRequested = false;
    ClearFromRow(20);
    command();
    ASSERT_TRUE(screen.keys.empty()) << "keys left after the command: " << screen.keys.size();
    toolkit.errorText.Clear();
    if (timeScreen.recomputeRequested) {
      const int beeps = ErrorBeeps();
      computeSchedule();
      EXPECT_EQ(ErrorBeeps(), beeps) << "a prerequisite stood after its job";
      redrawSchedule();
    }
  }

  void NewJob(bool insert) {
    if (project.jobCount == project.jobCapacity) {
      RunCommand(insert ? insertCommand : addCommand, "");
      return;
    }
    const int16_t number = LowestFreeNumber();
    const int16_t ref = project.jobCount == 0 ? 0 : AnyReference();
    const bool before = ref != 0 && Chance(40);
    std::string k = "J" + Number(ref);
    std::vector<int16_t> willList;
    if (insert && ref != 0) {
      willList = before ? std::vector<int16_t>{ref} : JobsListing(ref);
    }
    bool blocked = false;
    if (insert && ref != 0) {
      for (int16_t n : JobsListing(ref)) {
        blocked = blocked || JobAt(n).completed;
      }
    }
    if (blocked) {  // refused at the reference prompt (after is the side set)
      RunCommand(insert ? insertCommand : addCommand, k + " " + Esc + "Q");
      EXPECT_FALSE(project.jobTable[static_cast<size_t>(number)].inUse);
      return;
    }
    if (insert && before && JobAt(ref).completed) {
      RunCommand(insert ? insertCommand : addCommand, k + "B" + " Q");
      EXPECT_FALSE(project.jobTable[static_cast<size_t>(number)].inUse);
      return;
    }
    k += before ? "B" : "A";
    std::vector<int16_t> expected = before ? Prereqs(ref) : std::vector<int16_t>{};
    if (!before && ref != 0) {
      expected = {ref};
    }
    if (Chance(70)) {
      k += PrereqEntry(number, false, willList, expected);
    }
    bool accepted = false;
    k += FinishForm(accepted);
    RunCommand(insert ? insertCommand : addCommand, k);
    ASSERT_EQ(project.jobTable[static_cast<size_t>(number)].inUse, accepted);
    if (accepted) {
      EXPECT_EQ(Prereqs(number), expected);
    }
  }

  void Erase() {
    const int16_t job = AnyJob();
    bool refused = false;
    for (int16_t j : JobsListing(job)) {
      size_t count = Prereqs(j).size() - 1;
      for (int16_t p : Prereqs(job)) {
        count += Lists(j, p) ? 0 : 1;
      }
      refused = refused || count > kPrereqCount;
    }
    RunCommand(eraseCommand, Number(job));
    EXPECT_EQ(project.jobTable[static_cast<size_t>(job)].inUse, refused);
  }

  void Modify() {
    const int16_t job = AnyJob();
    std::string k = Number(job);
    if (JobAt(job).completed) {
      RunCommand(modifyCommand, k);
      return;
    }
    bool completed = false;
    if (Chance(30)) {
      const int16_t length = static_cast<int16_t>(Below(8));
      k += "J" + Number(length);
      const int16_t done = JobAt(job).workDone;
      completed = done > 0 && done >= length;
    }
    std::vector<int16_t> expected = Prereqs(job);
    k += PrereqEntry(job, completed, JobsListing(job), expected);
    bool accepted = false;
    const std::vector<int16_t> before = Prereqs(job);
    k += FinishForm(accepted);
    RunCommand(modifyCommand, k);
    EXPECT_EQ(Prereqs(job), accepted ? expected : before);
  }

  void Jobmove() {
    const int16_t job = AnyJob();
    int16_t ref = AnyReference();
    std::string k = Number(job) + "J" + Number(ref);
    if (ref == job || (ref == 0 && !timeScreen.afterRef)) {
      RunCommand(jobmoveCommand, k + " " + Esc + "Q");
      return;
    }
    k += ref == 0 || Chance(50) ? "A" : "B";
    RunCommand(jobmoveCommand, k);
  }

  void Complete() {
    const int16_t job = AnyJob();
    const JobRecord& record = JobAt(job);
    std::string k = Number(job);
    if (record.completed) {
      k += Chance(50) ? "Y" : "N";
    } else {
      bool ready = true;
      for (int16_t p : Prereqs(job)) {
        ready = ready && JobAt(p).completed;
      }
      if (ready) {
        k += Number(Below(record.length + 2));
      }
    }
    RunCommand(completeCommand, k);
  }

  void RunRandomCommand() {
    if (project.jobCount == 0) {
      NewJob(Chance(50));
      return;
    }
    switch (Below(10)) {
      case 0:
      case 1:
        NewJob(false);
        break;
      case 2:
      case 3:
        NewJob(true);
        break;
      case 4:
        Erase();
        break;
      case 5:
      case 6:
        Modify();
        break;
      case 7:
        Jobmove();
        break;
      case 8:
        Complete();
        break;
      default:
        RunCommand(gotoCommand, Number(AnyJob()));
        break;
    }
  }
};

TEST_F(RandomJobCommands, NoSequenceOfCommandsStoresALoop) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    StartSmallProject(kCapacity);
    ResetTimeScreen();
    buildCalendarTables(timeScreen.calendar);
    timeScreen.resetView = true;
    redrawSchedule();
    for (int step = 0; step < 150; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      RunRandomCommand();
      ASSERT_TRUE(ProjectIsConsistent());
      if (HasFailure()) {
        return;
      }
    }
  }
}

}  // namespace
