BEGIN
  FOR r IN (SELECT ename, sal FROM emp) LOOP
    DBMS_OUTPUT.PUT_LINE(r.ename || ': ' || r.sal);
  END LOOP;
END;
/
