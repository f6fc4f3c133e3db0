// The hardware devices of the design (processors, disks, DSPs, others), in order of creation.
// Created on first use, never freed.
#ifndef TARVIK_DESIGN_DEVICE_DIRECTORY_H
#define TARVIK_DESIGN_DEVICE_DIRECTORY_H

#include <cstdio>
#include <string>

#include "collections/cltn.h"

enum DeviceType : int { kDeviceProcessor = 0, kDeviceDisk = 1, kDeviceDsp = 2, kDeviceOther = 3 };

class Device {
 public:
  // The dialog's form: the next id.
  Device(int type, const char* name, double op_time, const char* description);
  // The design reader's form: the given id; the next id is raised above it.
  Device(int id, int type, const char* name, double op_time, const char* description);

  int Id() const { return id_; }
  int Type() const { return type_; }
  const char* Name() const { return name_; }
  const char* Description() const { return description_.c_str(); }
  void SetDescription(const char* text) { description_ = text != nullptr ? text : ""; }
  double OpTime() const { return op_time_; }
  const char* TypeName() const;

  static void ResetIds();

 private:
  int id_;
  int type_;
  char name_[20] = {};
  std::string description_;
  double op_time_;
};

class DeviceDirectory {
 public:
  static DeviceDirectory* Instance();

  Cltn<Device*>* Devices() { return &devices_; }
  void AddDevice(int id, int type, const char* name, double op_time, const char* description);
  // Null when no device has the id.
  const char* DeviceName(int id);
  bool DeviceExists(int id);
  // 0 for -1 (the processor of the enclosing component); 3 for an unknown id.
  int DeviceType(int id);
  void DeleteAll();
  void SaveXML(FILE* file);
  void GeneratePostScript(FILE* file);
  void ExportDXL(FILE* file);

 private:
  DeviceDirectory() = default;

  Cltn<Device*> devices_;
};

#endif
