RAISE_APPLICATION_ERROR(-20001, 'Mensaje del error');
