#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

class QVPersistenceContext;

// What the object store reads from any object and any class. Every object
// can be stored; a class tunes its table through class methods it registers
// (QV_CLASS_METHOD), each optional:
//   persistenceVersionClass   -> const base::Class*  (default QVPersistenceObjectVersion)
//   persistenceMateInfoClass  -> const base::Class*  (default QVPersistenceObjectMateInfo)
//   customProperty            -> const base::Class*  (a QVPersistenceObjectProperty subclass; default none)
// A hints class answers transientProps and indices (arrays of property
// names), and optionally archivedClasses (names of the classes a blob column
// may hold besides the plain values); a version class answers versionCode,
// beginUpgradeFromVersion:context: and endUpgradeFromVersion:context:.

// The key the store gave the object; 0 while it has none. It is attached to
// the object, outside its declared properties.
std::int64_t primaryKey(const base::Object& object);
void setPrimaryKey(const base::Object& object, std::int64_t key);

const base::Class& persistenceVersionClass(const base::Class& persistentClass);
const base::Class& persistenceMateInfoClass(const base::Class& persistentClass);
const base::Class* customProperty(const base::Class& persistentClass);

// The hints of a hints class; empty when it declares none.
std::vector<std::string> transientPropsOf(const base::Class& mateInfoClass);
std::vector<std::vector<std::string>> indicesOf(const base::Class& mateInfoClass);
std::vector<std::string> archivedClassesOf(const base::Class& mateInfoClass);

// The version hooks of a version class.
std::int64_t versionCodeOf(const base::Class& versionClass);
void beginUpgradeFromVersion(const base::Class& versionClass, std::int64_t oldVersion,
                             const std::shared_ptr<QVPersistenceContext>& context);
void endUpgradeFromVersion(const base::Class& versionClass, std::int64_t oldVersion,
                           const std::shared_ptr<QVPersistenceContext>& context);
