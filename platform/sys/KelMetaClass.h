#pragma once
// Meta class of the host's object model: a class name, the meta class of its base and the
// framework that defines it. Classes declare theirs with KEL_DECLARE_CLASS and define it with
// KEL_IMPLEMENT_CLASS; type tests go by class name along the base chain. Classes that a module
// registers in the object dictionary also carry their kind (1 an implementation, 3 an
// extension of another class) and the name of the class they extend ("KelNull" for none).

class KelMetaClass {
 public:
  KelMetaClass(const char* name, const KelMetaClass* base, const char* framework = "");
  KelMetaClass(const char* name, int kind, const KelMetaClass* base, const char* extendedName,
               const char* framework);
  const char* GetName() const { return _name; }
  int GetKind() const { return _kind; }
  const char* GetExtendedName() const { return _extendedName; }
  const KelMetaClass* GetBase() const { return _base; }
  const char* GetFramework() const { return _framework; }
  // True when this class or one of its bases carries the name.
  bool IsKindOf(const char* name) const;

 private:
  const char* _name;
  const KelMetaClass* _base;
  const char* _framework;
  int _kind = 0;
  const char* _extendedName = "";
};

#define KEL_DECLARE_CLASS(Cls)                                              \
 public:                                                                   \
  static const KelMetaClass& MetaObject();                                 \
  const KelMetaClass* GetMetaObject() const override { return &MetaObject(); }

#define KEL_IMPLEMENT_CLASS(Cls, Base)                                      \
  const KelMetaClass& Cls::MetaObject() {                                  \
    static const KelMetaClass meta(#Cls, &Base::MetaObject());             \
    return meta;                                                           \
  }
