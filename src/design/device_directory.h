// The hardware devices of the design (processors, disks, DSPs, others), in order of creation.
// Created on first use, never freed.
#ifndef TARVIK_DESIGN_DEVICE_DIRECTORY_H
#define TARVIK_DESIGN_DEVICE_DIRECTORY_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

enum DeviceType : int { kDeviceProcessor = 0, kDeviceDisk = 1, kDeviceDsp = 2, kDeviceOther = 3 };
constexpr int kDeviceTypeCount = 4;

// Longest device name; the name array holds one more character for the terminator.
constexpr int kDeviceNameLength = 19;

class Device {
 public:
  // The dialog's form: the next id. A type outside 0..3 is taken as "other".
  Device(int type, const char* name, double op_time, const char* description);
  // The design reader's form: the given id; the next id is raised above it.
  Device(int id, int type, const char* name, double op_time, const char* description);

  int Id() const { return id_; }
  int Type() const { return type_; }
  const char* Name() const { return name_; }
  // Keeps at most 19 characters.
  void SetName(const char* name);
  const char* Description() const { return description_.c_str(); }
  void SetDescription(const char* text) { description_ = text != nullptr ? text : ""; }
  double OpTime() const { return op_time_; }
  void SetOpTime(double time) { op_time_ = time; }
  // "processor", "disk", "dsp" or "other": the design file's word for the type.
  const char* TypeName() const;

  // The id the next dialog-made device takes.
  static int NextId();
  static void ResetIds();

 private:
  int id_;
  int type_;
  char name_[Utf8Room(kDeviceNameLength)] = {};
  std::string description_;
  double op_time_;
};

class DeviceDirectory {
 public:
  static DeviceDirectory* Instance();

  Cltn<Device*>* Devices() { return &devices_; }

  // The design reader's entry: a device with the id of the file, appended.
  void AddDevice(int id, int type, const char* name, double op_time, const char* description);
  // The device dialog's entry: a device with the next free id, appended.
  Device* AddNewDevice(int type, const char* name, double op_time, const char* description);
  // Takes the device out of the list and deletes it; requests naming its id keep the id.
  void RemoveDevice(Device* device);
  // Deletes every device and resets the ids (design cleared).
  void DeleteAll();

  // The n-th device (from 1) among those of the type, in list order; null / -1 when none.
  Device* DeviceByIndex(int type, int n);
  int DeviceIdByIndex(int type, int n);
  // The position (from 1) of the device among those of the type; 0 when it is not there.
  int IndexOfDevice(int type, int id);
  // Null when no device has the id.
  Device* FindDevice(int id);
  const char* DeviceName(int id);
  bool DeviceExists(int id) { return FindDevice(id) != nullptr; }
  // 0 for -1 (the processor of the enclosing component); 3 with a warning for an unknown id.
  int DeviceType(int id);

  // The type a design file names ("processor", "disk", "dsp", "other"). Any other word is read
  // as "other" with a warning on the standard output.
  static int TypeFromName(const char* text);
  // The report heading of the type ("Processors", ...).
  static const char* ReportHeading(int type);

  // The lines of the device dialog's list for one type: name, operation time and the first
  // line of the description, tab-separated, " ..." when the description goes on.
  std::vector<std::string> BrowserLines(int type);
  // The names of the processors, for the processor choice of the component dialog.
  std::vector<std::string> ProcessorNames();

  // The "device-directory" block of the design file; nothing without devices.
  void SaveXML(FILE* file);
  // The "Hardware Devices" report section; nothing without devices. `print_heading` writes the
  // section heading in the report's style.
  void GeneratePostScript(FILE* file,
                          const std::function<void(FILE*, const char*)>& print_heading = {});
  // The devices part of the DXL script.
  void ExportDXL(FILE* file);

 private:
  DeviceDirectory() = default;

  Cltn<Device*> devices_;
};

#endif
