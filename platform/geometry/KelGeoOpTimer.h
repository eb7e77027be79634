#pragma once
#include <string>

// A named timer of one kind of geometric operator: the number of runs and the processor
// time they took, summed over the process. Operators that have one answer it from GetTimer
// and their runs are timed by KelGeoOperator::Run.
class KelGeoOpTimer {
 public:
  explicit KelGeoOpTimer(const char* name) : _name(name ? name : "") {}
  const char* GetName() const { return _name.c_str(); }
  void Start();
  void Stop();
  int GetNumberOfRuns() const { return _runs; }
  double GetSeconds() const { return _seconds; }

 private:
  std::string _name;
  long _startTick = -1;
  int _runs = 0;
  double _seconds = 0;
};
